#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include "controls/label.h"

class QPainter;

namespace vardelo {

// A picture of the program by its resource name, ":/vardelo/<name>.png", kept in Qt's
// pixmap cache once read. Null when there is no such picture: the caller draws nothing.
QPixmap pictureFor(const Picture& picture);

// Draws a picture at its own size (its pixel size, else the image's), top-left at a point.
void drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft);

// Draws a picture whole in an area, top-left at its corner: at its own size where it fits,
// else scaled down smoothly, keeping its proportions.
void drawPictureIn(QPainter& painter, const Picture& picture, QRect area);

}  // namespace vardelo
