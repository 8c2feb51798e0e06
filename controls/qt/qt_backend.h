#pragma once

#include <QFont>
#include <QObject>
#include <QTranslator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "controls/application.h"
#include "controls/qt/qt_services.h"
#include "controls/services.h"
#include "controls/window.h"

class QWidget;

namespace vardelo {

class MenuItem;
class Timer;
class WindowPeer;
class WindowWidget;

// The real backend: every control of an attached window mirrored by a Qt widget, the host
// services of a desktop, and Qt's event loop. Made once a QApplication exists.
class QtBackend {
 public:
  explicit QtBackend(Application& app);
  ~QtBackend();
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  Services& services() { return services_; }

  // What a box tells the user when it refuses typing, in the program's words. Until the
  // program gives them, a refusal is only a beep.
  void setTypingRefusals(TypingRefusals texts) { refusals_ = std::move(texts); }

  // Gives the window and each of its controls a peer and a widget, set from their
  // properties at once. Attach once every control is made, and before the window loads,
  // so that its frame is known when its load step places it.
  void attach(Window& window);

  // Runs the event loop until the program ends, which it does when its last window closes.
  int run();

  // The widget mirroring a control, for pictures of the screen and for tests; null for a
  // control shown by none (a menu item, a timer, a hidden list).
  QWidget* widget(const Control& control) const;

 private:
  void attachControl(Control& control, WindowPeer& window);
  // An item's action joins its parent's menu, which is attached first.
  void attachMenuItem(MenuItem& item, WindowPeer& window);
  // A timer runs on Qt's event loop and has no widget.
  void attachTimer(Timer& timer);
  QWidget* parentFor(Control& control, WindowPeer& window);
  QWidget* focusedWidget() const;
  void userMovedFocus(QWidget* now);

  Application& app_;
  TypingRefusals refusals_;  // read by the boxes and the input box at each refusal
  QtMessageBoxes messages_;
  QtInputBoxes input_;
  QtFileDialogs files_;
  QtProgressBoxes progress_;
  QtClipboard clipboard_;
  QtKeyboard keyboard_;
  QtScreen screen_;
  QtDesktop desktop_;
  Services services_;

  // Destroyed in this order: the focus watch, then the peers, then the windows' widgets,
  // so that no widget outlives the peer it would call.
  std::vector<std::unique_ptr<WindowWidget>> windows_;
  std::vector<std::unique_ptr<ControlPeer>> peers_;
  std::unordered_map<const Control*, QWidget*> widgets_;
  std::unordered_map<const QWidget*, Control*> controls_;
  QObject focusWatch_;
  QTranslator translator_;
  FileDialogWords fileDialogWords_{translator_};
};

}  // namespace vardelo
