#include "controls/qt/uniform_rows_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vardelo {

UniformRowsView::UniformRowsView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setVerticalScrollMode(ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // rows are as wide as the view
}

void UniformRowsView::setModel(QAbstractItemModel* model) {
  QListView::setModel(model);
  if (model) connect(model, &QAbstractItemModel::rowsRemoved, this, &UniformRowsView::rowsChanged);
}

int UniformRowsView::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

QModelIndex UniformRowsView::row(int index) const {
  return index >= 0 && index < rows() ? model()->index(index, 0, rootIndex()) : QModelIndex();
}

int UniformRowsView::rowHeight() const {
  if (rowHeight_ == 0) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = row(0);
    rowHeight_ = std::max(1, first.isValid() ? itemDelegate()->sizeHint(option, first).height()
                                             : option.fontMetrics.height());
  }
  return rowHeight_;
}

int UniformRowsView::verticalOffset() const { return verticalScrollBar()->value(); }

int UniformRowsView::rowAt(int y) const {
  const int at = y + verticalOffset();
  return at < 0 ? -1 : at / rowHeight();
}

QRect UniformRowsView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model()) return {};
  return {0, index.row() * rowHeight() - verticalOffset(), viewport()->width(), rowHeight()};
}

QModelIndex UniformRowsView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width()) return {};
  return row(rowAt(point.y()));
}

void UniformRowsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  updateGeometries();  // the scroll bar may not know of rows just come
  const int top = index.row() * rowHeight(), bottom = top + rowHeight();
  const int shown = viewport()->height(), offset = verticalOffset();
  int to = offset;
  switch (hint) {
    case EnsureVisible:
      if (top < offset)
        to = top;
      else if (bottom > offset + shown)
        to = bottom - shown;
      break;
    case PositionAtTop:
      to = top;
      break;
    case PositionAtBottom:
      to = bottom - shown;
      break;
    case PositionAtCenter:
      to = top - (shown - rowHeight()) / 2;
      break;
  }
  verticalScrollBar()->setValue(to);
}

QModelIndex UniformRowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int count = rows();
  if (count == 0) return {};
  const int current = currentIndex().isValid() ? currentIndex().row() : -1;
  if (current < 0) return row(0);
  const int page = std::max(1, viewport()->height() / rowHeight());
  int to = current;
  switch (action) {
    case MoveUp:
    case MovePrevious:
      to = current - 1;
      break;
    case MoveDown:
    case MoveNext:
      to = current + 1;
      break;
    case MovePageUp:
      to = current - page;
      break;
    case MovePageDown:
      to = current + page;
      break;
    case MoveHome:
      to = 0;
      break;
    case MoveEnd:
      to = count - 1;
      break;
    case MoveLeft:
    case MoveRight:
      break;
  }
  return row(std::clamp(to, 0, count - 1));
}

void UniformRowsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  const int first = std::max(0, rowAt(rect.top())),
            last = std::min(rows() - 1, rowAt(rect.bottom()));
  selectionModel()->select(first <= last ? QItemSelection(row(first), row(last)) : QItemSelection(),
                           command);
}

QRegion UniformRowsView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    const QRect rows = visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
    region += rows.intersected(viewport()->rect());
  }
  return region;
}

void UniformRowsView::doItemsLayout() {
  // Only what every item view does: the scroll bars and a repaint, no walk of the rows.
  QAbstractItemView::doItemsLayout();
}

void UniformRowsView::updateGeometries() {
  const int shown = viewport()->height();
  verticalScrollBar()->setSingleStep(rowHeight());
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setRange(0, std::max(0, rows() * rowHeight() - shown));
  QAbstractItemView::updateGeometries();
}

void UniformRowsView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

void UniformRowsView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QStyleOptionViewItem shared;
  initViewItemOption(&shared);
  const bool focused = hasFocus();
  const int last = std::min(rows() - 1, rowAt(event->rect().bottom()));
  for (int at = std::max(0, rowAt(event->rect().top())); at <= last; ++at) {
    const QModelIndex index = row(at);
    QStyleOptionViewItem option = shared;
    option.rect = visualRect(index);
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (focused && index == currentIndex()) option.state |= QStyle::State_HasFocus;
    itemDelegate()->paint(&painter, option, index);
  }
}

void UniformRowsView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) rowsChanged();
  QListView::changeEvent(event);
}

void UniformRowsView::reset() {
  rowHeight_ = 0;
  QListView::reset();
}

void UniformRowsView::rowsInserted(const QModelIndex& parent, int first, int last) {
  QAbstractItemView::rowsInserted(parent, first, last);
  rowsChanged();
}

void UniformRowsView::rowsChanged() {
  rowHeight_ = 0;
  updateGeometries();
  viewport()->update();
}

}  // namespace vardelo
