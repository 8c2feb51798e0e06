/*
 * Loads pictures from the program's resources and paints them, either at their own size or fitted
 * into an area. Both drawing functions get the image through the cache and draw nothing when it is
 * null.
 */
#include "controls/qt/pictures.h"

#include <QPainter>
#include <QPixmapCache>

namespace vardelo {

QPixmap pictureFor(const Picture& picture) {
  if (picture.resource.empty()) return {};
  const QString key =
      QStringLiteral(":/vardelo/%1.png").arg(QString::fromStdString(picture.resource));
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  // Only a successful load is cached, so a missing picture is looked for again at each call.
  if (pixmap.load(key)) QPixmapCache::insert(key, pixmap);
  return pixmap;
}

namespace {

// The size a picture is drawn at: its pixel size, else its image's.
QSize ownSize(const Picture& picture, const QPixmap& pixmap) {
  // Both sides must be positive; with one missing, the image's size serves for both.
  if (picture.widthPixels > 0 && picture.heightPixels > 0)
    return QSize(picture.widthPixels, picture.heightPixels);
  return pixmap.deviceIndependentSize().toSize();
}

}  // namespace

void drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft) {
  const QPixmap pixmap = pictureFor(picture);
  if (pixmap.isNull()) return;
  painter.drawPixmap(QRect(topLeft, ownSize(picture, pixmap)), pixmap);
}

void drawPictureIn(QPainter& painter, const Picture& picture, QRect area) {
  const QPixmap pixmap = pictureFor(picture);
  if (pixmap.isNull()) return;
  QSize size = ownSize(picture, pixmap);
  // A 200 by 100 picture in a 100 by 100 area becomes 100 by 50; a smaller one is not enlarged.
  if (size.width() > area.width() || size.height() > area.height())
    size.scale(area.size(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(QRect(area.topLeft(), size), pixmap);
}

}  // namespace vardelo
