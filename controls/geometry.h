#pragma once

#include <cstdint>

namespace vardelo {

// A colour as red, green and blue, or one of the system's colours.
struct Colour {
  enum class System : std::uint8_t { None, WindowText, Window };
  std::uint8_t red = 0, green = 0, blue = 0;
  System system = System::None;

  static constexpr Colour rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b), System::None};
  }
  static constexpr Colour windowText() { return {0, 0, 0, System::WindowText}; }
  static constexpr Colour window() { return {255, 255, 255, System::Window}; }
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

// A place and size in twips (1/1440 inch, 15 to a pixel at 96 dots per inch).
struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

inline constexpr int kTwipsPerPixel = 15;

// Left and top that centre a window: the free width halved, a third of the free height
// above, each divided in whole numbers towards zero.
constexpr int centredLeft(int screenWidth, int windowWidth) {
  return (screenWidth - windowWidth) / 2;
}
constexpr int centredTop(int screenHeight, int windowHeight) {
  return (screenHeight - windowHeight) / 3;
}

}  // namespace vardelo
