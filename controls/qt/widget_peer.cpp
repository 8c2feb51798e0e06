/*
 * Carries a control's properties over to its Qt widget. A notification names only the property
 * that changed; changed then reads the current value from the control. refreshAll sends a whole
 * list of properties down that same path.
 */
#include "controls/qt/widget_peer.h"

#include "controls/qt/conversions.h"
#include "controls/qt/stacking.h"

namespace vardelo {

WidgetPeer::WidgetPeer(Control& control, QWidget* widget, Roles roles, QFont windowFont)
    : control_(control), widget_(widget), roles_(roles), windowFont_(std::move(windowFont)) {
  widget_->setObjectName(QString::fromStdString(control.name()));
}

void WidgetPeer::changed(Property what) {
  // The QPointer turns null once the widget is destroyed, so later notifications do nothing;
  // showColours relies on this check.
  if (!widget_) return;
  switch (what) {
    case Property::Bounds:
      widget_->setGeometry(toPixels(control_.bounds()));
      redrawTheDrawingBeside(*widget_);
      break;
    case Property::ReadingOrder:
      widget_->setLayoutDirection(control_.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
      break;
    case Property::Visible:
      widget_->setVisible(control_.visible());
      redrawTheDrawingBeside(*widget_);
      break;
    case Property::Enabled:
      widget_->setEnabled(control_.enabled());
      break;
    case Property::Colours:
    case Property::Transparent:
      showColours();
      break;
    case Property::Font:
      widget_->setFont(toQFont(control_.font(), windowFont_));
      break;
    case Property::ToolTip:
      widget_->setToolTip(toQt(control_.toolTip()));
      break;
    case Property::Focus:
      // Only gaining the focus is passed on; a control without it leaves the widget alone.
      if (control_.hasFocus()) widget_->setFocus(Qt::OtherFocusReason);
      break;
    case Property::Front:
      bringToFrontOfItsLayer(*widget_);
      redrawTheDrawingBeside(*widget_);
      break;
    default:
      break;
  }
}

void WidgetPeer::refreshAll() {
  // changed is virtual, so a derived peer's override is reached too, though not from this class's
  // constructor.
  for (Property what : kAllProperties) changed(what);
}

void WidgetPeer::showColours() {
  // Starting from the widget's present palette leaves its other roles as they were.
  QPalette palette = widget_->palette();
  palette.setColor(roles_.back, toQColor(control_.backColour()));
  palette.setColor(roles_.fore, toQColor(control_.foreColour()));
  widget_->setPalette(palette);
  widget_->setBackgroundRole(roles_.back);
  widget_->setForegroundRole(roles_.fore);
  // Only what paints the window role fills its own background; a transparent control
  // lets the window's image show through.
  widget_->setAutoFillBackground(roles_.back == QPalette::Window && !control_.transparent());
}

}  // namespace vardelo
