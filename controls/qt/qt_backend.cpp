/*
 * Ties the program's windows and controls to Qt widgets and runs Qt's event loop. attach() makes a
 * window's widget and peer, then attachControl() picks a peer by the control's kind, attaching a
 * panel or parent menu before what it holds. Two maps lead from control to widget and back: the
 * first serves parentFor() and the keyboard, the second carries focus moves from Qt into the
 * windows. A window has to be loaded before run(), which otherwise returns at once.
 */
#include "controls/qt/qt_backend.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "controls/file_lists.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/menu_item.h"
#include "controls/qt/conversions.h"
#include "controls/qt/file_list_peers.h"
#include "controls/qt/label_peers.h"
#include "controls/qt/list_box_peer.h"
#include "controls/qt/menu_peer.h"
#include "controls/qt/stacking.h"
#include "controls/qt/text_box_peer.h"
#include "controls/qt/timer_peer.h"
#include "controls/qt/window_peer.h"
#include "controls/text_box.h"
#include "controls/timer.h"

namespace vardelo {

// input_ keeps a reference to refusals_, so texts given later through setTypingRefusals() are the
// ones it uses. services_ is built from the service members, which the class therefore declares
// before it.
QtBackend::QtBackend(Application& app)
    : app_(app),
      input_(refusals_),
      keyboard_([this] { return focusedWidget(); }),
      services_{.messages = messages_,
                .input = input_,
                .files = files_,
                .progress = progress_,
                .clipboard = clipboard_,
                .keyboard = keyboard_,
                .screen = screen_,
                .desktop = desktop_} {
  // The program ends when Application says so, not when Qt sees no window left.
  QApplication::setQuitOnLastWindowClosed(false);
  app_.onEnd = [] { QCoreApplication::quit(); };
  // focusWatch_ is the connection's context, so destroying it ends the connection. Declared after
  // the two maps, it goes before them, and a focus change while widgets are torn down cannot look
  // into a destroyed map.
  QObject::connect(qApp, &QApplication::focusChanged, &focusWatch_,
                   [this](QWidget*, QWidget* now) { userMovedFocus(now); });
  keepReadingMarksOffTheClipboard(focusWatch_);
  // The program speaks Arabic whatever the desktop's language: so do Qt's own texts, the
  // menus of text boxes among them. Message and input boxes name their buttons themselves.
  if (translator_.load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator_);
    QCoreApplication::installTranslator(&fileDialogWords_);
  }
}

// Qt keeps bare pointers to installed translators, so they are taken out before the members die;
// removing one that was never installed, as when the load failed, does nothing. app_ is still used
// here, so the Application has to outlive the backend.
QtBackend::~QtBackend() {
  QCoreApplication::removeTranslator(&fileDialogWords_);
  QCoreApplication::removeTranslator(&translator_);
  app_.onEnd = nullptr;
}

void QtBackend::attach(Window& window) {
  if (window.peer()) return;
  windows_.push_back(std::make_unique<WindowWidget>());
  auto peer = std::make_unique<WindowPeer>(window, *windows_.back(),
                                           toQFont(window.font(), defaultWindowFont()));
  // Taken before the move into peers_, which empties the unique_ptr but leaves the object where it
  // is.
  WindowPeer& windowPeer = *peer;
  window.setPeer(peer.get());
  peers_.push_back(std::move(peer));
  widgets_[&window] = windows_.back().get();
  // Widgets stack in the order their controls were made, the first lowest, the labels and
  // pictures beneath the rest.
  for (Control* control : window.controls()) attachControl(*control, windowPeer);
  // Waits for the whole loop: a label made after a text box would otherwise stay stacked above it.
  stackTheDrawingBeneath(windowPeer.clientArea());
  windowPeer.refreshAll();
}

// Does nothing for a control that has its peer, so a panel can be attached early on behalf of a
// child and then be met again by the loop in attach().
void QtBackend::attachControl(Control& control, WindowPeer& window) {
  if (control.peer()) return;
  const QFont& font = window.font();
  // Made only for a control shown by a widget: a panel it lies in is attached first.
  const auto parent = [&] { return parentFor(control, window); };
  std::unique_ptr<WidgetPeer> peer;
  switch (control.kind()) {
    case ControlKind::MenuItem:
      attachMenuItem(static_cast<MenuItem&>(control), window);
      return;
    case ControlKind::Timer:
      attachTimer(static_cast<Timer&>(control));
      return;
    case ControlKind::Window:
      return;  // nothing to show on the window
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(control);
      if (box.multiLine())
        peer = std::make_unique<MultiLineBoxPeer>(box, parent(), font, refusals_);
      else
        peer = std::make_unique<LineBoxPeer>(box, parent(), font, refusals_);
      break;
    }
    case ControlKind::ListBox:
      peer = std::make_unique<ListBoxPeer>(static_cast<ListBox&>(control), parent(), font);
      break;
    case ControlKind::Label:
      peer = std::make_unique<LabelPeer>(static_cast<Label&>(control), parent(), font);
      break;
    case ControlKind::Button:
      peer = std::make_unique<ButtonPeer>(static_cast<Button&>(control), parent(), font);
      break;
    case ControlKind::PictureBox:
      peer = std::make_unique<PictureBoxPeer>(static_cast<PictureBox&>(control), parent(), font);
      break;
    case ControlKind::DriveList:
      peer = std::make_unique<DriveListPeer>(static_cast<DriveList&>(control), parent(), font);
      break;
    case ControlKind::DirList:
      peer = std::make_unique<DirListPeer>(static_cast<DirList&>(control), parent(), font);
      break;
    case ControlKind::FileList:
      peer = std::make_unique<FileListPeer>(static_cast<FileList&>(control), parent(), font);
      break;
  }
  control.setPeer(peer.get());
  widgets_[&control] = peer->widget();
  controls_[peer->widget()] = &control;
  peer->refreshAll();
  peers_.push_back(std::move(peer));
}

// With File > Export > PDF, attaching PDF first attaches Export, which first attaches File; a
// parent that has its peer already is left alone. A top-level item passes a null parent menu.
void QtBackend::attachMenuItem(MenuItem& item, WindowPeer& window) {
  MenuPeer* parentMenu = nullptr;
  if (item.parent()) {
    attachControl(*item.parent(), window);
    parentMenu = dynamic_cast<MenuPeer*>(item.parent()->peer());
  }
  auto peer = std::make_unique<MenuPeer>(item, window, parentMenu);
  item.setPeer(peer.get());
  peer->refreshAll();
  peers_.push_back(std::move(peer));
}

void QtBackend::attachTimer(Timer& timer) {
  auto peer = std::make_unique<TimerPeer>(timer, app_);
  timer.setPeer(peer.get());
  peer->changed(Property::Interval);
  peers_.push_back(std::move(peer));
}

// A nested panel brings its own container first, since attachControl() comes back here for it, so
// the chain is built from the outermost in.
QWidget* QtBackend::parentFor(Control& control, WindowPeer& window) {
  Control* container = control.container();
  if (!container) return &window.clientArea();
  attachControl(*container, window);
  QWidget* panel = widget(*container);
  return panel ? panel : &window.clientArea();
}

// A quit() sent before exec() starts is lost, so a program that has already ended must not enter
// the loop, where nothing would stop it.
int QtBackend::run() {
  if (app_.ended() || !app_.anyWindowLoaded()) return 0;
  return QApplication::exec();
}

QWidget* QtBackend::widget(const Control& control) const {
  const auto found = widgets_.find(&control);
  return found == widgets_.end() ? nullptr : found->second;
}

// Goes by the program's own active window and focused control, not by Qt's focus. On null,
// QtKeyboard turns to Qt's focus widget instead.
QWidget* QtBackend::focusedWidget() const {
  const Window* active = app_.activeWindow();
  const Control* focused = active ? active->focusedControl() : nullptr;
  return focused ? widget(*focused) : nullptr;
}

void QtBackend::userMovedFocus(QWidget* now) {
  const auto found = controls_.find(now);
  if (found == controls_.end()) return;
  Control& control = *found->second;
  if (control.owner()) control.owner()->setFocusedControl(&control);
}

}  // namespace vardelo
