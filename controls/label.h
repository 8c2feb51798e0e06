#pragma once

#include <functional>
#include <string>

#include "controls/control.h"

namespace vardelo {

// A caption on the window; auto-size labels take their caption's size, fixed ones wrap.
class Label : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::Label; }

  const AnsiText& caption() const { return caption_; }
  void setCaption(AnsiText c);
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool a);
  bool wordWrap() const { return !autoSize_; }
  void userClicked() {
    if (onClick) onClick();
  }

  std::function<void()> onClick;

 private:
  AnsiText caption_;
  bool autoSize_ = false;
};

// Sets up a transparent auto-size label as window layouts do: place, text colour, font
// and caption, the caption given in UTF-8.
void placeLabel(Label& label, Bounds at, Colour fore, Font font, const char* caption);

// A push button.
class Button : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::Button; }
  const AnsiText& caption() const { return caption_; }
  void setCaption(AnsiText c);
  void userClicked() {
    if (onClick) onClick();
  }
  std::function<void()> onClick;

 private:
  AnsiText caption_;
};

// A picture: a resource of the program by name and its size in pixels.
struct Picture {
  std::string resource;  // empty: no picture
  int widthPixels = 0;
  int heightPixels = 0;
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A box that shows a picture whole within its bounds, with a sunken border or none, or
// takes the picture's size; it may also hold other controls as a panel.
class PictureBox : public Control {
 public:
  using Control::Control;
  ControlKind kind() const override { return ControlKind::PictureBox; }

  const Picture& picture() const { return picture_; }
  void setPicture(Picture p);
  bool border() const { return border_; }
  void setBorder(bool b);
  // Whether the box takes the size of each picture it is given.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool a);
  void userClicked() {
    if (onClick) onClick();
  }

  std::function<void()> onClick;

 private:
  Picture picture_;
  bool border_ = true;
  bool autoSize_ = false;
};

}  // namespace vardelo
