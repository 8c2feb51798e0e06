/*
 * Keeps labels and childless pictures, the drawing, in a layer beneath their sibling widgets. One
 * test, liesWithTheDrawing(), decides the layer for the first stacking, for later raises, and for
 * the cover and redraw checks. Qt lists children from lowest to highest, and the functions rely on
 * that order.
 */
#include "controls/qt/stacking.h"

#include <QLabel>
#include <QRegion>
#include <vector>

#include "controls/qt/label_peers.h"

namespace vardelo {

namespace {

template <class Visit>
void forEachChild(const QWidget& parent, Visit visit) {
  for (QObject* child : parent.children())
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) visit(*widget);
}

bool holdsWidgets(const QWidget& widget) {
  bool holds = false;
  forEachChild(widget, [&](QWidget&) { holds = true; });
  return holds;
}

// A region's rectangles do not overlap, so their areas add up.
qint64 area(const QRegion& region) {
  qint64 sum = 0;
  for (const QRect& rect : region) sum += qint64(rect.width()) * rect.height();
  return sum;
}

}  // namespace

bool liesWithTheDrawing(const QWidget& widget) {
  if (qobject_cast<const QLabel*>(&widget)) return true;
  return dynamic_cast<const PictureWidget*>(&widget) && !holdsWidgets(widget);
}

// Collected first, because lower() reorders the list being walked.
void stackTheDrawingBeneath(QWidget& parent) {
  std::vector<QWidget*> drawn;
  forEachChild(parent, [&](QWidget& child) {
    if (liesWithTheDrawing(child))
      drawn.push_back(&child);
    else
      stackTheDrawingBeneath(child);
  });
  // Each lowered in turn from the top one down, they end beneath the rest in their order.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) (*it)->lower();
}

// With A and B drawn under X and Y, raising A gives B, X, Y, A; putting it under X, the lowest
// other, gives B, A, X, Y.
void bringToFrontOfItsLayer(QWidget& widget) {
  widget.raise();
  if (!liesWithTheDrawing(widget) || !widget.parentWidget()) return;
  QWidget* lowestOther = nullptr;
  forEachChild(*widget.parentWidget(), [&](QWidget& sibling) {
    if (!lowestOther && !liesWithTheDrawing(sibling)) lowestOther = &sibling;
  });
  if (lowestOther) widget.stackUnder(lowestOther);
}

// Strictly more than half: of 100 pixels, 49 left open count as mostly covered, 50 do not.
bool mostlyCovered(const QWidget& drawn) {
  if (!drawn.parentWidget()) return false;
  QRegion open(drawn.geometry());
  const qint64 whole = area(open);
  forEachChild(*drawn.parentWidget(), [&](QWidget& sibling) {
    if (!sibling.isHidden() && !liesWithTheDrawing(sibling)) open -= sibling.geometry();
  });
  return whole > 0 && 2 * area(open) < whole;
}

void redrawTheDrawingBeside(const QWidget& widget) {
  if (!widget.parentWidget() || liesWithTheDrawing(widget)) return;
  forEachChild(*widget.parentWidget(), [](QWidget& sibling) {
    if (liesWithTheDrawing(sibling)) sibling.update();
  });
}

}  // namespace vardelo
