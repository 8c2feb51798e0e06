#include "controls/qt/list_box_peer.h"

#include <QScopedValueRollback>
#include <algorithm>

#include "controls/qt/conversions.h"
#include "controls/qt/reading_order.h"
#include "controls/qt/uniform_rows_view.h"

namespace vardelo {

ListBoxModel::ListBoxModel(ListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), rows_(list.count()) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= list_.count()) return {};
  // Only what the row shows goes to Qt: laying out and eliding a text of megabytes, at each
  // paint, grows with the square of its length.
  // A number as a name keeps the order of its groups in a list that reads right to left.
  return shownForm(toQt(list_.shownItem(index.row())), list_.rightToLeft());
}

void ListBoxModel::replaced() {
  beginResetModel();
  rows_ = list_.count();
  endResetModel();
}

void ListBoxModel::inserted(int row) {
  beginInsertRows({}, row, row);
  ++rows_;
  endInsertRows();
}

void ListBoxModel::removed(int row) {
  beginRemoveRows({}, row, row);
  --rows_;
  endRemoveRows();
}

namespace {
constexpr WidgetPeer::Roles kListRoles{QPalette::Base, QPalette::Text};
// Letters with the marks that reach highest and lowest, and a pixel of air each side.
constexpr char16_t kTallestArabic[] = u"\u0623\u0625\u0622\u0651\u064E\u0650\u064D";
constexpr int kAir = 1;
}  // namespace

QSize TallRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QFontMetrics metrics(option.font);
  const QRect ink = metrics.tightBoundingRect(QString::fromUtf16(kTallestArabic));
  // The text stands in the middle of its row: the room it needs above and below is the
  // same on both sides.
  const int beyond =
      std::max({0, -ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent()});
  size.setHeight(std::max(size.height(), metrics.height() + 2 * (beyond + kAir)));
  return size;
}

ListBoxPeer::ListBoxPeer(ListBox& list, QWidget* parent, QFont font)
    : WidgetPeer(list, new UniformRowsView(parent), kListRoles, std::move(font)),
      list_(list),
      view_(static_cast<QListView*>(widget())),
      model_(new ListBoxModel(list, this)) {
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setModel(model_);
  view_->setItemDelegate(new TallRowDelegate(view_));
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ListBoxPeer::userPicked);
  // The first press of a double-click has picked the entry.
  connect(view_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.row() == list_.selectedIndex()) list_.userDoubleClicked();
  });
}

void ListBoxPeer::changed(Property what) {
  WidgetPeer::changed(what);
  if (what != Property::Items && what != Property::Selection) return;
  const QScopedValueRollback showing(showing_, true);
  if (what == Property::Items) model_->replaced();
  showSelection();
}

void ListBoxPeer::itemInserted(int index) {
  const QScopedValueRollback showing(showing_, true);
  model_->inserted(index);
  showSelection();
}

void ListBoxPeer::itemRemoved(int index) {
  const QScopedValueRollback showing(showing_, true);
  model_->removed(index);
  showSelection();
}

void ListBoxPeer::showSelection() {
  const QModelIndex selected = model_->index(list_.selectedIndex());
  if (!selected.isValid()) {
    view_->selectionModel()->clear();
    return;
  }
  view_->selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
  view_->scrollTo(selected);
}

void ListBoxPeer::userPicked() {
  if (showing_) return;
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  const int picked = rows.isEmpty() ? -1 : rows.first().row();
  // The user cannot take the selection away, only move it; the list's own stays shown.
  if (picked < 0 || picked == list_.selectedIndex()) {
    const QScopedValueRollback showing(showing_, true);
    showSelection();
    return;
  }
  list_.userSelected(picked);
}

}  // namespace vardelo
