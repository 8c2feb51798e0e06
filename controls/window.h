#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "controls/control.h"
#include "controls/label.h"

namespace vardelo {

class Application;

// A picture drawn into a window's persistent image, at a place in twips.
struct DrawnPicture {
  Picture picture;
  int x = 0;
  int y = 0;
  friend bool operator==(const DrawnPicture&, const DrawnPicture&) = default;
};

enum class BorderStyle { FixedSingle, FixedDialog };
enum class WindowState { Normal, Minimised };

// A top-level window and the controls on it. Its bounds hold the place of its outer
// frame and the size of its client area, all in twips.
//
// Life: load() runs onLoad once; show() loads when needed, displays, runs onResize at the
// first display and activates, or brings a window shown already back from the task bar and
// to the front; close() runs onUnload, whose cancel flag keeps it open.
class Window : public Control {
 public:
  Window(Application& app, std::string name);
  ~Window() override;
  ControlKind kind() const override { return ControlKind::Window; }

  Application& application() const { return app_; }

  const AnsiText& caption() const { return caption_; }
  void setCaption(AnsiText c);
  const Picture& icon() const { return icon_; }
  void setIcon(Picture p);

  BorderStyle borderStyle() const { return border_; }
  void setBorderStyle(BorderStyle b);
  bool minimiseBox() const { return minimiseBox_; }
  void setMinimiseBox(bool m);
  bool showInTaskbar() const { return showInTaskbar_; }
  void setShowInTaskbar(bool s);
  bool topMost() const { return topMost_; }
  // Above every other window, other programs' included; does not activate it.
  void setTopMost(bool t);

  // The frame around the client area, in twips, as the backend measures it. A window
  // centred on the screen is centred again on a frame of another size.
  void setFrameSize(int horizontal, int vertical);
  int outerWidth() const { return width() + frameWidth_; }
  int outerHeight() const { return height() + frameHeight_; }

  // Places the outer frame, frame included, across the middle of a screen of this size in
  // twips, with a third of the free height above it; placed again when the frame's size is
  // known.
  void centreOn(int screenWidth, int screenHeight);

  bool loaded() const { return loaded_; }
  void load();
  void show();
  void hide();
  // Asks to close: runs onUnload unless the window is closing already or not loaded.
  // Returns whether the window closed.
  bool close();

  WindowState state() const { return state_; }
  // Minimised or restored, by the user or the program: runs onResize.
  void setState(WindowState s);

  // The persistent image behind every control.
  const std::vector<DrawnPicture>& image() const { return image_; }
  void drawPicture(const Picture& p, int x, int y);

  // Every control placed on this window, in the order they were made.
  const std::vector<Control*>& controls() const { return controls_; }
  void addControl(Control* c) { controls_.push_back(c); }

  Control* focusedControl() const { return focused_; }
  // The control that has the focus now, as the program or the user gave it.
  void setFocusedControl(Control* c);

  // The order in which Tab goes through the controls, as a person reads the window; every
  // control in the order it was made until the window sets one.
  void setTabOrder(std::vector<Control*> order) { tabOrder_ = std::move(order); }
  // Where Tab (forward) or Shift+Tab goes from this control: the next of the tab order that
  // takes the focus, round from the end to the start; none when no other takes it.
  Control* nextInTabOrder(const Control* from, bool forward) const;

  // Stacks a control above all the others (Control::bringToFront).
  void raise(const Control& c);
  // Whether the middle of a control lies under another one stacked above it that hides
  // what lies beneath: a box, a list, a button, a picture or a panel, not a label.
  bool hidesUnderAnother(const Control& c) const;
  // The focused control went out of view or under another: the focus goes back to the
  // control that had it last and still takes it, or else to the first of the tab order.
  void keepFocusInReach();

  // A double-click on the background, not on a control.
  void userDoubleClicked() {
    if (onDblClick) onDblClick();
  }
  void userClicked() {
    if (onClick) onClick();
  }
  // Escape, wherever the focus is in the window.
  void userPressedEscape() {
    if (onEscape) onEscape();
  }

  std::function<void()> onLoad;
  std::function<void()> onActivate;
  std::function<void()> onResize;
  std::function<void()> onDblClick;
  std::function<void()> onClick;
  std::function<void()> onEscape;
  std::function<void(bool& cancel)> onUnload;

 private:
  friend class Application;
  void endWithoutHandlers();

  Application& app_;
  AnsiText caption_;
  Picture icon_;
  BorderStyle border_ = BorderStyle::FixedSingle;
  bool minimiseBox_ = true;
  bool showInTaskbar_ = true;
  bool topMost_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::optional<std::pair<int, int>> centredOn_;  // the screen's width and height
  bool loaded_ = false;
  bool displayed_ = false;
  bool closing_ = false;
  bool showing_ = false;
  WindowState state_ = WindowState::Normal;
  std::vector<DrawnPicture> image_;
  std::vector<Control*> controls_;
  std::vector<Control*> tabOrder_;
  std::vector<const Control*> raised_;  // brought to the front, the last one highest
  Control* focused_ = nullptr;
  std::vector<Control*> focusHistory_;  // each control that had the focus, the last most recent
};

}  // namespace vardelo
