#include "platform/qt/qticon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zemo {

namespace {
QPixmap Tile(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.16, s * 0.16);
    p.fillPath(tile, QColor(0x1f, 0x4e, 0x9a));
    // The ruled lines of a price list.
    p.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, s / 32)));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(s * 0.2, s * (0.25 + 0.17 * i)),
                   QPointF(s * 0.8, s * (0.25 + 0.17 * i)));
    // The "Z".
    QPen pen(Qt::white, s * 0.11, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    QPainterPath z;
    z.moveTo(s * 0.27, s * 0.28);
    z.lineTo(s * 0.73, s * 0.28);
    z.lineTo(s * 0.27, s * 0.72);
    z.lineTo(s * 0.73, s * 0.72);
    p.drawPath(z);
    return pixmap;
}
}  // namespace

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(Tile(size));
    return icon;
}

}  // namespace zemo
