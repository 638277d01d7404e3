#include "platform/SuitePicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace platform {

QPixmap SuitePicture(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on the icon's own 64 × 64 grid.
  p.scale(size / 64.0, size / 64.0);
  p.setPen(Qt::NoPen);
  QLinearGradient field(0, 2, 0, 62);
  field.setColorAt(0, QColor(0x0b, 0x1e, 0x3f));
  field.setColorAt(1, QColor(0x1f, 0x4f, 0x8f));
  p.setBrush(field);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  p.setBrush(QColor(0xff, 0xe9, 0xa8));
  p.drawPolygon(QPolygonF({QPointF(32, 14), QPointF(12, 54), QPointF(52, 54)}));
  p.setBrush(QColor(0xff, 0xf6, 0xd8));
  p.drawRoundedRect(QRectF(24, 9, 16, 6), 2, 2);
  QPainterPath floor(QPointF(14, 54));
  floor.quadTo(QPointF(32, 40), QPointF(50, 54));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xc9, 0xd8, 0xf0), 2));
  p.drawPath(floor);
  return picture;
}

}  // namespace platform
