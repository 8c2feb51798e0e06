/*
 * Builds one QAction per menu item and keeps it in step with the item. The constructor only
 * creates and places the action; caption, state and shortcut arrive through changed(), with
 * refreshAll() sending every property at once. A parent's peer must exist before its children's,
 * since they are added to its menu.
 */
#include "controls/qt/menu_peer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "controls/qt/conversions.h"
#include "controls/qt/widget_peer.h"
#include "controls/qt/window_peer.h"

namespace vardelo {

MenuPeer::MenuPeer(MenuItem& item, WindowPeer& window, MenuPeer* parentMenu) : item_(item) {
  QWidget* parent = parentMenu ? static_cast<QWidget*>(parentMenu->menu())
                               : static_cast<QWidget*>(&window.menuBar());
  // Decided once, here: an item without children at this point becomes a command and gets no menu
  // later.
  if (!item.children().empty()) {
    menu_ = new QMenu(parent);
    menu_->setLayoutDirection(window.window().rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    menu_->setFont(window.font());
    action_ = menu_->menuAction();
  } else {
    action_ = new QAction(parent);
    connect(action_, &QAction::triggered, this, [this] { item_.trigger(); });
    window.widget().addMenuAction(action_);
  }
  action_->setObjectName(QString::fromStdString(item.name()));
  parent->addAction(action_);
}

void MenuPeer::changed(Property what) {
  // The pointer turns null when Qt deletes the action along with its parent widget, and later
  // changes are then ignored.
  if (!action_) return;
  switch (what) {
    case Property::Text:
      action_->setText(toQt(item_.caption()));
      break;
    case Property::Enabled:
      action_->setEnabled(item_.enabled());
      break;
    case Property::Visible:
      action_->setVisible(item_.visible());
      break;
    case Property::Shortcut:
      action_->setShortcut(toQKeySequence(item_.shortcut()));
      break;
    case Property::Separator:
      action_->setSeparator(item_.separator());
      break;
    default:
      break;
  }
}

void MenuPeer::refreshAll() {
  for (Property what : kAllProperties) changed(what);
}

}  // namespace vardelo
