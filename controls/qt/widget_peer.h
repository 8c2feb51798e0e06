#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <iterator>

#include "controls/control.h"

namespace vardelo {

// Every property a peer may be told of, to bring a new widget in line with its control:
// all but Front, which is an action and not a state. A window's shape comes before its
// visibility, since a window is shown only once it has its frame.
inline constexpr Property kAllProperties[] = {
    Property::Bounds,
    Property::ReadingOrder,
    Property::State,
    Property::Enabled,
    Property::Colours,
    Property::Transparent,
    Property::Font,
    Property::ToolTip,
    Property::Text,
    Property::Alignment,
    Property::Locked,
    Property::MaxLength,
    Property::MultiLine,
    Property::VerticalScrollBar,
    Property::Masked,
    Property::Items,
    Property::Selection,
    Property::Interval,
    Property::Picture,
    Property::Border,
    Property::AutoSize,
    Property::Shortcut,
    Property::Separator,
    Property::Image,
    Property::TopMost,
    Property::BorderStyle,
    Property::MinimiseBox,
    Property::ShowInTaskbar,
    Property::SelectsAllOnFocus,
    Property::Visible,
    Property::Focus,
};

// A property added and not listed would be lost on every new widget: each one before
// Front, the last, is listed once.
static_assert([] {
  bool listed[static_cast<size_t>(Property::Front)] = {};
  for (Property what : kAllProperties) {
    const auto at = static_cast<size_t>(what);
    if (at >= std::size(listed) || listed[at]) return false;
    listed[at] = true;
  }
  return std::size(kAllProperties) == std::size(listed);
}());

// The side of a peer every widget shares: place and size, reading order, visibility,
// colours and transparency, font, tooltip, focus and stacking. Kinds of control add their
// own properties.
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
