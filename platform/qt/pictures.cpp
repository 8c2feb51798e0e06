/*
 * Loads pictures from the program's Qt resources by name, through the shared pixmap cache, and
 * paints them.
 */
#include "platform/qt/pictures.h"

#include <QPainter>
#include <QPixmapCache>

namespace vardelo {

QPixmap pictureFor(const Picture& picture) {
  if (picture.resource.empty()) return {};
  const QString key =
      QStringLiteral(":/vardelo/%1.png").arg(QString::fromStdString(picture.resource));
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  // A failed load is not cached; the null pixmap makes drawPicture() paint nothing.
  if (pixmap.load(key)) QPixmapCache::insert(key, pixmap);
  return pixmap;
}

void drawPicture(QPainter& painter, const Picture& picture, QPoint topLeft) {
  const QPixmap pixmap = pictureFor(picture);
  if (pixmap.isNull()) return;
  QSize size = pixmap.deviceIndependentSize().toSize();
  // Both sizes must be positive to scale the picture; otherwise the pixmap's own size holds.
  if (picture.widthPixels > 0 && picture.heightPixels > 0)
    size = QSize(picture.widthPixels, picture.heightPixels);
  painter.drawPixmap(QRect(topLeft, size), pixmap);
}

}  // namespace vardelo
