#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "platform/control.h"

namespace vardelo {

// Every property a peer may be told of, to bring a new widget in line with its control.
inline constexpr Property kAllProperties[] = {
    Property::Bounds, Property::Visible,   Property::Enabled,  Property::Colours,
    Property::Font,   Property::ToolTip,   Property::Text,     Property::Locked,
    Property::Items,  Property::Selection, Property::Interval, Property::Picture,
    Property::Focus,  Property::Image,
};

// The side of a peer every widget shares: place and size, reading order, visibility,
// colours, font, tooltip and focus. Kinds of control add their own properties.
class WidgetPeer : public QObject, public ControlPeer {
 public:
  // The palette roles a control's back and fore colours paint.
  struct Roles {
    QPalette::ColorRole back;
    QPalette::ColorRole fore;
  };

  WidgetPeer(Control& control, QWidget* widget, Roles roles, QFont windowFont);

  void changed(Property what) override;
  // Sets every property on the widget, as when it is first made.
  void refreshAll();

  Control& control() const { return control_; }
  QWidget* widget() const { return widget_; }

 protected:
  const QFont& windowFont() const { return windowFont_; }

 private:
  void showColours();

  Control& control_;
  QPointer<QWidget> widget_;
  Roles roles_;
  QFont windowFont_;
};

}  // namespace vardelo
