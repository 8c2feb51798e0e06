#pragma once

class QWidget;

namespace vardelo {

// A window draws its labels on itself, as it draws its pictures: they lie beneath its boxes,
// lists, buttons and panels, whatever the order the controls were made in, and keep that
// order among themselves and over the pictures. A picture box that holds controls is a panel.
bool liesWithTheDrawing(const QWidget& widget);

// Puts the drawn children of a widget beneath the others, each layer in its own order.
void stackTheDrawingBeneath(QWidget& parent);

// Puts a widget above the others of its layer.
void bringToFrontOfItsLayer(QWidget& widget);

// Whether the boxes, lists, buttons and panels beside a drawn widget cover most of it: the
// few letters of a label that would stick out from under them read as nothing.
bool mostlyCovered(const QWidget& drawn);

// Has the drawn widgets beside a box, list, button or panel repaint, as it moved, grew,
// came or went.
void redrawTheDrawingBeside(const QWidget& widget);

}  // namespace vardelo
