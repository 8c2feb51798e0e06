#include "controls/qt/window_peer.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <algorithm>

#include "controls/application.h"
#include "controls/qt/conversions.h"
#include "controls/qt/pictures.h"
#include "controls/qt/task_bar.h"
#include "controls/qt/widget_peer.h"

namespace vardelo {

namespace {
// The frame a window manager usually draws, in pixels, until the real one is measured: its
// sides, and the title bar above.
constexpr int kGuessedFrameSide = 4;
constexpr int kGuessedFrameWidth = 2 * kGuessedFrameSide;
constexpr int kGuessedFrameHeight = 27 + kGuessedFrameSide;
// How often, and how long apart, a window shown without a frame asks for it again.
constexpr int kFrameChecks = 10;
constexpr int kFrameCheckMilliseconds = 30;

// Fusion shows a menu of the bar as chosen only while it is open: the bar that Alt opens to
// the keyboard shows its current menu chosen too, so that the person sees where they are.
class KeyboardMenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || !widget || !widget->hasFocus() ||
        !(item->state & State_Selected)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QStyleOptionMenuItem chosen = *item;
    chosen.state |= State_Sunken;
    QProxyStyle::drawControl(element, &chosen, painter, widget);
  }
};

}  // namespace

ClientArea::ClientArea(QWidget* parent, WindowPeer* peer) : QWidget(parent), peer_(peer) {}

void ClientArea::setBackColour(QColor colour) {
  back_ = colour;
  update();
}

void ClientArea::drawImage(const std::vector<DrawnPicture>& image) {
  // A window that has drawn no picture keeps no image the size of itself.
  if (image.empty() || size().isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  if (image_.isNull() || image_.deviceIndependentSize() != QSizeF(size()) ||
      image.size() < drawn_) {
    image_ = QPixmap(size() * ratio);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::transparent);
    drawn_ = 0;
  }
  QPainter painter(&image_);
  for (; drawn_ < image.size(); ++drawn_) {
    const DrawnPicture& drawn = image[drawn_];
    drawPicture(painter, drawn.picture, QPoint(toPixels(drawn.x), toPixels(drawn.y)));
  }
  update();
}

void ClientArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  if (!image_.isNull()) painter.drawPixmap(0, 0, image_);
}

bool ClientArea::onBackground(QPointF position) const {
  return rect().contains(position.toPoint()) && childAt(position.toPoint()) == nullptr;
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
  if (peer_ && event->button() == Qt::LeftButton && onBackground(event->position()))
    peer_->window().userClicked();
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
  if (peer_ && event->button() == Qt::LeftButton && onBackground(event->position()))
    peer_->window().userDoubleClicked();
}

WindowWidget::WindowWidget() = default;

bool WindowWidget::isMenuShortcut(const QKeyEvent& event) const {
  const QKeySequence pressed(
      QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key())));
  for (const QPointer<QAction>& action : menuActions_)
    if (action && !action->shortcut().isEmpty() && action->shortcut() == pressed) return true;
  return false;
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // The program decides: a window that closes is hidden by its peer.
  event->ignore();
  if (peer_) peer_->userClosing();
}

void WindowWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (!peer_) return;
  if (event->type() == QEvent::WindowStateChange) peer_->userChangedState();
  if (event->type() == QEvent::ActivationChange) peer_->userActivated();
}

void WindowWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (peer_) peer_->frameKnown();
}

void WindowWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (peer_) peer_->frameKnown();
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
  // Escape comes here from whatever control has the focus, once the control has heard it.
  if (peer_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
    peer_->window().userPressedEscape();
  else
    QWidget::keyPressEvent(event);
}

bool WindowWidget::focusNextPrevChild(bool next) {
  if (peer_) peer_->userTabbed(next);
  return true;
}

WindowPeer::WindowPeer(Window& window, WindowWidget& widget, QFont font)
    : window_(window),
      widget_(widget),
      client_(new ClientArea(&widget, this)),
      font_(std::move(font)) {
  widget_.setPeer(this);
  widget_.setObjectName(QString::fromStdString(window.name()));
  widget_.setFont(font_);
}

QMenuBar& WindowPeer::menuBar() {
  if (!menuBar_) {
    menuBar_ = new QMenuBar(&widget_);
    menuBar_->setNativeMenuBar(false);
    auto* style = new KeyboardMenuBarStyle;
    style->setParent(menuBar_);  // a widget does not own its style
    menuBar_->setStyle(style);
    // F10 opens the first menu, as on every desktop; Alt alone is the menu bar's own.
    connect(new QShortcut(Qt::Key_F10, &widget_), &QShortcut::activated, this, [this] {
      const QList<QAction*> menus = menuBar_->actions();
      const auto first = std::find_if(menus.begin(), menus.end(), [](const QAction* menu) {
        return menu->isVisible() && menu->isEnabled();
      });
      if (first != menus.end()) menuBar_->setActiveAction(*first);
    });
  }
  return *menuBar_;
}

void WindowPeer::changed(Property what) {
  switch (what) {
    case Property::Bounds:
      showBounds();
      break;
    case Property::ReadingOrder:
      widget_.setLayoutDirection(window_.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
      break;
    case Property::State:
      showState();
      break;
    case Property::TopMost:
    case Property::BorderStyle:
    case Property::MinimiseBox:
    case Property::ShowInTaskbar:
      showFlags();
      break;
    case Property::Visible:
      showVisible();
      break;
    case Property::Enabled:
      widget_.setEnabled(window_.enabled());
      break;
    case Property::Colours:
      client_->setBackColour(toQColor(window_.backColour()));
      break;
    case Property::Text:
      widget_.setWindowTitle(toQt(window_.caption()));
      break;
    case Property::Picture:
      widget_.setWindowIcon(QIcon(pictureFor(window_.icon())));
      break;
    case Property::Image:
      client_->drawImage(window_.image());
      break;
    case Property::Front:
      widget_.raise();
      if (!window_.topMost()) widget_.activateWindow();
      break;
    default:
      break;
  }
}

void WindowPeer::refreshAll() {
  window_.setFrameSize(toTwips(kGuessedFrameWidth), toTwips(kGuessedFrameHeight + menuBarHeight()));
  for (Property what : kAllProperties) changed(what);
}

int WindowPeer::menuBarHeight() const {
  return menuBar_ ? menuBar_->heightForWidth(toPixels(window_.width())) : 0;
}

void WindowPeer::showBounds() {
  const QRect bounds = toPixels(window_.bounds());
  const int menuHeight = menuBarHeight();
  widget_.setFixedSize(bounds.width(), bounds.height() + menuHeight);
  if (menuBar_) menuBar_->setGeometry(0, 0, bounds.width(), menuHeight);
  client_->setGeometry(0, menuHeight, bounds.width(), bounds.height());
  client_->drawImage(window_.image());
  // Moved only when the program moves it, so that a window the user dragged stays put. The
  // program places the outer frame: the client area stands inside it by the frame's left
  // side and its title bar, as measured once the window manager has framed the window.
  if (placed_ != bounds.topLeft()) {
    placed_ = bounds.topLeft();
    const QPoint inside = widget_.isVisible()
                              ? widget_.geometry().topLeft() - widget_.frameGeometry().topLeft()
                              : QPoint(kGuessedFrameSide, kGuessedFrameHeight - kGuessedFrameSide);
    widget_.setGeometry(QRect(bounds.topLeft() + inside, widget_.size()));
  }
}

void WindowPeer::showState() {
  if (!widget_.isVisible()) return;
  const bool minimised = window_.state() == WindowState::Minimised;
  if (minimised && !widget_.isMinimized()) widget_.showMinimized();
  if (!minimised && widget_.isMinimized()) widget_.showNormal();
}

Qt::WindowFlags WindowPeer::flags() const {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  // A tool window is kept out of the task bar.
  if (!window_.showInTaskbar())
    flags |= Qt::Tool;
  else if (window_.borderStyle() == BorderStyle::FixedDialog)
    flags |= Qt::Dialog;
  else
    flags |= Qt::Window;
  if (window_.borderStyle() == BorderStyle::FixedSingle && window_.minimiseBox())
    flags |= Qt::WindowMinimizeButtonHint;
  if (window_.topMost()) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

void WindowPeer::showFlags() {
  widget_.setAttribute(Qt::WA_ShowWithoutActivating, window_.topMost());
  const Qt::WindowFlags wanted = flags();
  if (appliedFlags_ == wanted) return;
  appliedFlags_ = wanted;
  // Changing the flags hides the window: it is shown again when it should be.
  widget_.setWindowFlags(wanted);
  showVisible();
}

void WindowPeer::showVisible() {
  if (!window_.visible()) {
    widget_.hide();
    return;
  }
  if (widget_.isVisible()) return;
  // A tool window alone does not keep every window manager from listing it.
  if (!window_.showInTaskbar()) keepOutOfTaskbar(widget_);
  widget_.show();
  if (!window_.topMost()) widget_.activateWindow();
}

void WindowPeer::userClosing() { window_.close(); }

void WindowPeer::userChangedState() {
  if (!widget_.isVisible()) return;
  window_.setState(widget_.isMinimized() ? WindowState::Minimised : WindowState::Normal);
}

void WindowPeer::userActivated() {
  if (widget_.isActiveWindow()) window_.application().activate(&window_);
}

void WindowPeer::userTabbed(bool forward) {
  Control* next = window_.nextInTabOrder(window_.focusedControl(), forward);
  const auto* peer = next ? dynamic_cast<WidgetPeer*>(next->peer()) : nullptr;
  // Given as Tab gives it, a one-line box selects its text; the focus then reaches the model.
  if (peer && peer->widget())
    peer->widget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void WindowPeer::frameKnown() {
  if (!widget_.isVisible()) return;
  const QRect frame = widget_.frameGeometry();
  // The window manager tells the frame a little after the window is shown: a frame that
  // is not there yet is asked for again a few times, before no frame is taken for true.
  if (frame == widget_.geometry() && frameChecks_ < kFrameChecks) {
    ++frameChecks_;
    QTimer::singleShot(kFrameCheckMilliseconds, this, &WindowPeer::frameKnown);
    return;
  }
  // The menu bar counts as frame: the window's own height is its client area's.
  window_.setFrameSize(toTwips(frame.width()) - window_.width(),
                       toTwips(frame.height()) - window_.height());
}

}  // namespace vardelo
