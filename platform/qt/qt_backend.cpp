/*
 * Gives windows and their controls Qt peers and carries focus changes from Qt back to the windows.
 * attach() makes a window's widget and peer and then goes through its controls, for which
 * attachControl() picks a peer by type. The backend owns the peers in peers_, while a control is
 * handed a plain pointer. widgets_ leads from a control to its widget and controls_ the other way,
 * for focus changes. run() enters the event loop that the onEnd handler quits.
 */
#include "platform/qt/qt_backend.h"

#include <QApplication>

#include "platform/file_lists.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/menu_item.h"
#include "platform/qt/conversions.h"
#include "platform/qt/file_list_peers.h"
#include "platform/qt/label_peers.h"
#include "platform/qt/list_box_peer.h"
#include "platform/qt/menu_peer.h"
#include "platform/qt/text_box_peer.h"
#include "platform/qt/timer_peer.h"
#include "platform/qt/window_peer.h"
#include "platform/text_box.h"
#include "platform/timer.h"

namespace vardelo {

QtBackend::QtBackend(Application& app)
    : app_(app),
      keyboard_([this] { return focusedWidget(); }),
      services_{.messages = messages_,
                .input = input_,
                .clipboard = clipboard_,
                .keyboard = keyboard_,
                .screen = screen_,
                .desktop = desktop_} {
  // The program ends when Application says so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  app_.onEnd = [] { QCoreApplication::quit(); };
  // focusWatch_ is the connection's context object, so Qt drops the connection when it is
  // destroyed.
  QObject::connect(qApp, &QApplication::focusChanged, &focusWatch_,
                   [this](QWidget*, QWidget* now) { userMovedFocus(now); });
}

// Takes back the constructor's handler, so that an application ending later no longer asks Qt to
// quit.
QtBackend::~QtBackend() { app_.onEnd = nullptr; }

void QtBackend::attach(Window& window) {
  if (window.peer()) return;
  windows_.push_back(std::make_unique<WindowWidget>());
  auto peer = std::make_unique<WindowPeer>(window, *windows_.back(),
                                           toQFont(window.font(), defaultWindowFont()));
  WindowPeer& windowPeer = *peer;
  window.setPeer(peer.get());
  peers_.push_back(std::move(peer));
  widgets_[&window] = windows_.back().get();
  // Widgets stack in the order their controls were made: the first lies lowest.
  for (Control* control : window.controls()) attachControl(*control, windowPeer);
  windowPeer.refreshAll();
}

// A control can come up twice, once through a child that needs it and once in the window's own
// list; the check for a peer makes the second visit do nothing.
void QtBackend::attachControl(Control& control, WindowPeer& window) {
  if (control.peer()) return;
  const QFont& font = window.font();
  if (auto* item = dynamic_cast<MenuItem*>(&control)) {
    MenuPeer* parentMenu = nullptr;
    if (item->parent()) {
      // The parent goes first, wherever it stands in the window's list, because a MenuPeer is
      // built on its parent's peer. An item without a parent passes null.
      attachControl(*item->parent(), window);
      parentMenu = dynamic_cast<MenuPeer*>(item->parent()->peer());
    }
    auto peer = std::make_unique<MenuPeer>(*item, window, parentMenu);
    item->setPeer(peer.get());
    peer->refreshAll();
    peers_.push_back(std::move(peer));
    return;
  }
  if (auto* timer = dynamic_cast<Timer*>(&control)) {
    auto peer = std::make_unique<TimerPeer>(*timer, app_);
    timer->setPeer(peer.get());
    // A timer is told of its interval alone and, like a menu item, gets no entry in widgets_.
    peer->changed(Property::Interval);
    peers_.push_back(std::move(peer));
    return;
  }
  QWidget* parent = parentFor(control, window);
  std::unique_ptr<WidgetPeer> peer;
  if (auto* box = dynamic_cast<TextBox*>(&control)) {
    if (box->multiLine())
      peer = std::make_unique<MultiLineBoxPeer>(*box, parent, font);
    else
      peer = std::make_unique<LineBoxPeer>(*box, parent, font);
  } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
    peer = std::make_unique<ListBoxPeer>(*list, parent, font);
  } else if (auto* label = dynamic_cast<Label*>(&control)) {
    peer = std::make_unique<LabelPeer>(*label, parent, font);
  } else if (auto* button = dynamic_cast<Button*>(&control)) {
    peer = std::make_unique<ButtonPeer>(*button, parent, font);
  } else if (auto* picture = dynamic_cast<PictureBox*>(&control)) {
    peer = std::make_unique<PictureBoxPeer>(*picture, parent, font);
  } else if (auto* drives = dynamic_cast<DriveList*>(&control)) {
    peer = std::make_unique<DriveListPeer>(*drives, parent, font);
  } else if (auto* folders = dynamic_cast<DirList*>(&control)) {
    peer = std::make_unique<DirListPeer>(*folders, parent, font);
  } else if (auto* files = dynamic_cast<FileList*>(&control)) {
    peer = std::make_unique<FileListPeer>(*files, parent, font);
  } else {
    return;  // a hidden list, or a kind that shows nothing
  }
  control.setPeer(peer.get());
  widgets_[&control] = peer->widget();
  controls_[peer->widget()] = &control;
  // The peer and both maps are set before the properties are applied, so a focus change Qt reports
  // meanwhile already finds its control.
  peer->refreshAll();
  peers_.push_back(std::move(peer));
}

QWidget* QtBackend::parentFor(Control& control, WindowPeer& window) {
  Control* container = control.container();
  if (!container) return &window.clientArea();
  // The container may come later in the list, yet its widget must exist before the child's is
  // made. One that has no widget leaves the child on the client area.
  attachControl(*container, window);
  QWidget* panel = widget(*container);
  return panel ? panel : &window.clientArea();
}

int QtBackend::run() {
  // QCoreApplication::quit() does nothing before the loop runs, so an application that has ended
  // already must not enter it.
  if (app_.ended() || !app_.anyWindowLoaded()) return 0;
  return QApplication::exec();
}

QWidget* QtBackend::widget(const Control& control) const {
  const auto found = widgets_.find(&control);
  return found == widgets_.end() ? nullptr : found->second;
}

QWidget* QtBackend::focusedWidget() const {
  const Window* active = app_.activeWindow();
  const Control* focused = active ? active->focusedControl() : nullptr;
  return focused ? widget(*focused) : nullptr;
}

void QtBackend::userMovedFocus(QWidget* now) {
  const auto found = controls_.find(now);
  // Null, when no widget has the focus, and widgets that belong to no control leave the window's
  // focused control as it was.
  if (found == controls_.end()) return;
  Control& control = *found->second;
  if (control.owner()) control.owner()->setFocusedControl(&control);
}

}  // namespace vardelo
