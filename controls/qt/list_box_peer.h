#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include "controls/list_box.h"
#include "controls/qt/widget_peer.h"

class QListView;

namespace vardelo {

// The entries of a ListBox as Qt's view reads them: nothing is copied, each text is
// converted when it is drawn, and a whole new list is one reset.
class ListBoxModel : public QAbstractListModel {
 public:
  ListBoxModel(ListBox& list, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void replaced();
  void inserted(int row);
  void removed(int row);

 private:
  ListBox& list_;
  int rows_;  // the rows the view knows of, which trail the list while it is told
};

// Rows tall enough for the marks Arabic sets above and below its letters (the hamza of
// "أ", the vowels), which stand outside the height the font gives its lines.
class TallRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A ListBox as a QListView; the selection goes both ways, and the click handler runs once
// for the user's pick and not again when the program's pick reaches the view. A
// double-click on an entry is told too.
class ListBoxPeer : public WidgetPeer {
 public:
  ListBoxPeer(ListBox& list, QWidget* parent, QFont font);

  void changed(Property what) override;
  void itemInserted(int index) override;
  void itemRemoved(int index) override;

 private:
  void showSelection();
  void userPicked();

  ListBox& list_;
  QListView* view_;
  ListBoxModel* model_;
  bool showing_ = false;  // the program's change is on its way to the view
};

}  // namespace vardelo
