/*
 * Shows labels, buttons and picture boxes as Qt widgets and passes the user's clicks back to the
 * controls. Changes arrive through each peer's changed(), which lets WidgetPeer act first and then
 * updates what is particular to the widget. Labels and picture boxes have no click signal, so
 * their peers watch the widget's events with a filter. A label's size is worked out late: changes
 * raise one flag, and either a queued call or the Show event does the measuring.
 */
#include "controls/qt/label_peers.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "controls/qt/conversions.h"
#include "controls/qt/pictures.h"
#include "controls/qt/stacking.h"

namespace vardelo {

bool isClickOn(const QWidget& widget, const QEvent& event) {
  // The click counts on release, and only if the pointer is still inside, so dragging off the
  // widget before letting go cancels it.
  if (event.type() != QEvent::MouseButtonRelease) return false;
  const auto& mouse = static_cast<const QMouseEvent&>(event);
  const QPoint at = mouse.position().toPoint();
  return mouse.button() == Qt::LeftButton && widget.rect().contains(at) &&
         widget.childAt(at) == nullptr;
}

void LabelWidget::paintEvent(QPaintEvent* event) {
  if (!mostlyCovered(*this)) QLabel::paintEvent(event);
}

LabelPeer::LabelPeer(Label& label, QWidget* parent, QFont font)
    : WidgetPeer(label, new LabelWidget(parent), {QPalette::Window, QPalette::WindowText},
                 std::move(font)),
      label_(label),
      widget_(static_cast<LabelWidget*>(widget())) {
  // Without this QLabel guesses the format, and a caption that looks like markup would be drawn as
  // rich text.
  widget_->setTextFormat(Qt::PlainText);
  widget_->installEventFilter(this);
}

void LabelPeer::changed(Property what) {
  WidgetPeer::changed(what);
  switch (what) {
    case Property::Text:
      widget_->setText(toQt(label_.caption()));
      showSizeLater();
      break;
    case Property::Bounds:
    case Property::Font:
    case Property::AutoSize:
      showSizeLater();
      break;
    case Property::ReadingOrder:
    case Property::Alignment:
      widget_->setAlignment(toQtAlignment(label_.alignment(), label_.rightToLeft()) | Qt::AlignTop);
      break;
    default:
      break;
  }
}

void LabelPeer::showSizeLater() {
  // The first change sets the flag and posts the call; later ones find it set and return, so
  // several changes cost one measurement.
  if (std::exchange(sizeWaits_, true)) return;
  // Posted at the usual priority, this comes before the window's paint, which Qt posts at a
  // lower one. A label out of sight is measured as it is shown.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // For a hidden label the flag stays set and nothing more is posted; the Show event then
        // finds it and measures.
        if (widget() && widget_->isVisible()) showSizeNow();
      },
      Qt::QueuedConnection);
}

void LabelPeer::showSizeNow() {
  // The exchange comes first so that the flag is cleared even if the widget is gone, and a second
  // call does nothing.
  if (std::exchange(sizeWaits_, false) && widget()) showSize();
}

void LabelPeer::showSize() {
  // Wrapping and margins must be set before the size is asked for, as both sizeHint and
  // heightForWidth depend on them.
  widget_->setWordWrap(label_.wordWrap());
  // The marks above and below Arabic letters may reach past the font's line: the label
  // makes room for them rather than cut them.
  const QFontMetrics metrics(widget_->font());
  const QRect ink = metrics.tightBoundingRect(widget_->text());
  // The ink is measured from the baseline, with negative values above it: a top of -15 with an
  // ascent of 12 needs a margin of 3. The bottom is the last row covered, hence the 1: a bottom of
  // 4 with a descent of 4 needs 1. Ink within the font's line gives 0.
  widget_->setContentsMargins(0, std::max(0, -ink.top() - metrics.ascent()), 0,
                              std::max(0, ink.bottom() + 1 - metrics.descent()));
  if (label_.autoSize()) {
    widget_->resize(widget_->sizeHint());
    return;
  }
  // The stand-in fonts run taller than the Windows ones: a wrapping label grows downwards
  // rather than cut its last line.
  const QRect bounds = toPixels(label_.bounds());
  widget_->resize(bounds.width(),
                  std::max(bounds.height(), widget_->heightForWidth(bounds.width())));
}

bool LabelPeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget_) return false;
  // A window shows its labels before it is first painted.
  if (event->type() == QEvent::Show) showSizeNow();
  if (isClickOn(*widget_, *event)) label_.userClicked();
  // False lets the event go on to the label, which still has to handle it itself.
  return false;
}

ButtonPeer::ButtonPeer(Button& button, QWidget* parent, QFont font)
    : WidgetPeer(button, new QPushButton(parent), {QPalette::Button, QPalette::ButtonText},
                 std::move(font)),
      button_(button),
      widget_(static_cast<QPushButton*>(widget())) {
  // QPushButton also emits clicked for the keyboard, so no event filter is needed here.
  connect(widget_, &QPushButton::clicked, this, [this] { button_.userClicked(); });
}

void ButtonPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what == Property::Text) widget_->setText(toQt(button_.caption()));
}

void PictureWidget::setPicture(const Picture& picture) {
  picture_ = picture;
  update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  // Created after the frame is drawn, because a widget takes only one active painter at a time.
  // The contents rectangle lies inside the frame, so the picture does not cover the border.
  QPainter painter(this);
  drawPictureIn(painter, picture_, contentsRect());
}

PictureBoxPeer::PictureBoxPeer(PictureBox& box, QWidget* parent, QFont font)
    : WidgetPeer(box, new PictureWidget(parent), {QPalette::Window, QPalette::WindowText},
                 std::move(font)),
      box_(box),
      widget_(static_cast<PictureWidget*>(widget())) {
  widget_->installEventFilter(this);
}

void PictureBoxPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what == Property::Border)
    widget_->setFrameStyle(box_.border() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  if (what == Property::Picture) widget_->setPicture(box_.picture());
}

bool PictureBoxPeer::eventFilter(QObject* watched, QEvent* event) {
  // A click on a control inside the box is not the box's own; isClickOn rules it out by looking
  // for a child at that point.
  if (watched == widget_ && isClickOn(*widget_, *event)) box_.userClicked();
  return false;
}

}  // namespace vardelo
