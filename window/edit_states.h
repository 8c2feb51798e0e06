#pragma once

#include <array>
#include <cstddef>

namespace vardelo {

// The card window is always in one of these states. Each card command moves it from one to
// another, and the state alone says which commands are open and what can be typed.
enum class EditState : std::size_t {
  Browsing,   // cards are shown; nothing can be typed into them
  Creating,   // a new card is being typed
  Modifying,  // the card shown is being changed
};
inline constexpr std::size_t kEditStateCount = 3;

// What a state enables: the five menu items of an edit, whether the ten fields take typing,
// and the intervals of the recovery writes and of the size refresh (0: stopped). The delete
// command is always open and refuses by itself while a card is edited.
struct EditStateView {
  bool saving, savemod, modify, newfiche, undo;
  bool fieldsLocked;
  int timetemp, countme;
  friend bool operator==(const EditStateView&, const EditStateView&) = default;
};

// clang-format off
inline constexpr std::array<EditStateView, kEditStateCount> kEditStates = {{
  //  saving savemod modify newfiche undo   locked  Timetemp countme
  {   false, false,  true,  true,    false, true,   0,       0},    // Browsing
  {   true,  false,  false, false,   true,  false,  10000,   100},  // Creating
  {   false, true,   false, false,   true,  false,  10000,   100},  // Modifying
}};
// clang-format on

constexpr const EditStateView& viewOf(EditState state) {
  return kEditStates[static_cast<std::size_t>(state)];
}

}  // namespace vardelo
