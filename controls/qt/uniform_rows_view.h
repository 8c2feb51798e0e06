#pragma once

#include <QListView>

namespace vardelo {

// A list of rows of one height, each as wide as the view, placed by arithmetic: nothing walks
// every row to lay them out (a QListView does, even with uniform item sizes), so a list of
// 32,767 names costs what its rows in sight cost. The height is the delegate's for the first
// row, asked again when the rows or the font change. It is a QListView to the rest of the
// program and to the desktop's accessibility, which reads its rows as a list; every part of
// QListView's own layout is replaced.
class UniformRowsView : public QListView {
 public:
  explicit UniformRowsView(QWidget* parent);

  void setModel(QAbstractItemModel* model) override;
  void doItemsLayout() override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void reset() override;
  void rowsInserted(const QModelIndex& parent, int first, int last) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int rows() const;
  int rowHeight() const;
  // The row at a height of the viewport, which may lie outside the rows.
  int rowAt(int y) const;
  QModelIndex row(int index) const;
  // After a change of the rows: the scroll bar and what is shown follow.
  void rowsChanged();

  mutable int rowHeight_ = 0;  // 0 until asked for again
};

}  // namespace vardelo
