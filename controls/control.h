#pragma once

#include <string>

#include "controls/font.h"
#include "controls/geometry.h"
#include "text/ansi_text.h"

namespace vardelo {

class Window;

// What changed on a control, so that a peer need only refresh that. Each property a
// program may set has its own, so that no change made after the peer is attached is lost.
enum class Property {
  Bounds,
  ReadingOrder,  // right to left or left to right
  Visible,
  Enabled,
  Colours,
  Transparent,  // whether the window's image shows through the control
  Font,
  ToolTip,
  Text,  // text of a box, caption of a label, window or menu item
  Alignment,
  Locked,
  MaxLength,
  MultiLine,
  VerticalScrollBar,
  Masked,             // a box that shows a mask character for each of its own
  SelectsAllOnFocus,  // a box whose whole text is selected each time it takes the focus
  Items,              // the entries of a list, wholly replaced
  Selection,          // the selected entry of a list
  Interval,
  Picture,
  Border,    // the sunken border of a picture box
  AutoSize,  // a label sized to its caption rather than wrapping in its box
  Shortcut,
  Separator,
  TopMost,
  BorderStyle,
  MinimiseBox,
  ShowInTaskbar,
  State,  // a window minimised or restored
  Focus,
  Image,  // the persistent image of a window
  Front,  // the control was put above the others of its window; an action, and the last
};

// The kinds of control, so that a backend picks a peer for each with one switch.
enum class ControlKind {
  TextBox,
  ListBox,
  Label,
  Button,
  PictureBox,
  Timer,
  MenuItem,
  DriveList,
  DirList,
  FileList,
  Window,
};

// The other side of a control in a real toolkit: told of every change the program makes.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void changed(Property what) = 0;
  // A list's entries changed one at a time; the default refreshes the whole list.
  virtual void itemInserted(int index) {
    (void)index;
    changed(Property::Items);
  }
  virtual void itemRemoved(int index) {
    (void)index;
    changed(Property::Items);
  }
};

enum class Alignment { Left, Right, Center };

// The properties every control shares. A control belongs to one window, which lists it.
class Control {
 public:
  Control(Window* owner, std::string name);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Which kind of control this is, each class saying its own.
  virtual ControlKind kind() const = 0;
  const std::string& name() const { return name_; }
  Window* owner() const { return owner_; }

  const Bounds& bounds() const { return bounds_; }
  void setBounds(Bounds b);
  void move(int left, int top);
  int left() const { return bounds_.left; }
  int top() const { return bounds_.top; }
  int width() const { return bounds_.width; }
  int height() const { return bounds_.height; }

  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);

  Colour backColour() const { return back_; }
  void setBackColour(Colour c);
  Colour foreColour() const { return fore_; }
  void setForeColour(Colour c);
  bool transparent() const { return transparent_; }
  void setTransparent(bool t);

  const Font& font() const { return font_; }
  void setFont(Font f);

  const AnsiText& toolTip() const { return toolTip_; }
  void setToolTip(AnsiText t);

  bool rightToLeft() const { return rightToLeft_; }
  void setRightToLeft(bool r);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);

  // Puts the control above every other of its window, as one that grows over its
  // neighbours or comes into view over them must lie.
  void bringToFront();

  // Where the control lies in its window's client area, through the panels it is placed in.
  Bounds boundsInWindow() const;
  // Whether a person can see the control: shown, as are the panels it lies in, and lying at
  // least in part inside its window's client area.
  bool inView() const;
  // Whether a person can reach the control to type in it or pick from it: a control of a
  // kind that takes the keyboard, enabled and in view, its middle not hidden under another.
  bool takesFocus() const;

  // Whether this control has the focus of its window.
  bool hasFocus() const;
  // Gives the control the focus, unless it takes none.
  void setFocus();

  // The control this one is placed in (a picture box serving as a panel), or none: its
  // position is then relative to that control.
  Control* container() const { return container_; }
  void setContainer(Control* c) { container_ = c; }

  ControlPeer* peer() const { return peer_; }
  void setPeer(ControlPeer* p) { peer_ = p; }

 protected:
  void notify(Property what) {
    if (peer_) peer_->changed(what);
  }
  // A change of place, visibility or stacking may have put the focus out of reach.
  void notifyReach(Property what);

 private:
  Window* owner_;
  std::string name_;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  Colour back_ = Colour::window();
  Colour fore_ = Colour::windowText();
  bool transparent_ = false;
  Font font_;
  AnsiText toolTip_;
  bool rightToLeft_ = false;
  Alignment alignment_ = Alignment::Left;
  Control* container_ = nullptr;
  ControlPeer* peer_ = nullptr;
};

}  // namespace vardelo
