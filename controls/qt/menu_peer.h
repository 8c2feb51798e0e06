#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include "controls/menu_item.h"

namespace vardelo {

class WindowPeer;

// A MenuItem as a QAction: a menu of the menu bar or of another menu when it has entries
// of its own, else a command or a separator line. The user's choice, by click or by
// shortcut, runs the item's trigger once.
class MenuPeer : public QObject, public ControlPeer {
 public:
  // parentMenu: the peer of the item's parent, or none for an entry of the menu bar.
  MenuPeer(MenuItem& item, WindowPeer& window, MenuPeer* parentMenu);

  void changed(Property what) override;
  void refreshAll();
  QMenu* menu() const { return menu_; }

 private:
  MenuItem& item_;
  QPointer<QMenu> menu_;
  QPointer<QAction> action_;
};

}  // namespace vardelo
