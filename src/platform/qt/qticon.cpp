#include "platform/qt/qticon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <utility>

namespace zemo {

namespace {

constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The icon's PNGs, each decoded when a size is first asked for: a window system that shows the
// icon at one size decodes that one, and a start-up that never shows it decodes none.
class AppIconEngine : public QIconEngine {
  public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const size_t k = Nearest(size);
        QPixmap& decoded = decoded_[k];
        if (decoded.isNull())
            decoded = Decode(kIconSizes[k]);
        if (mode == QIcon::Normal || decoded.isNull())
            return decoded;
        return QIconEngine::pixmap(size, mode, state);  // the style's disabled or active look
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = kIconSizes[Nearest(size)];
        return QSize(side, side).boundedTo(size.isValid() ? size : QSize(side, side));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : kIconSizes) sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new AppIconEngine(*this); }
    QString key() const override { return QStringLiteral("zemo-app-icon"); }

  private:
    // Read as PNG and nothing else: a reader that may guess the format first loads every
    // image format plugin (and libjpeg) to ask each whether it reads the file.
    static QPixmap Decode(int side) {
        QImageReader reader(QStringLiteral(":/icons/AppIcon-%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        return QPixmap::fromImage(reader.read());
    }
    // The smallest size that covers `size`, or the largest.
    static size_t Nearest(const QSize& size) {
        const int want = std::max(size.width(), size.height());
        for (size_t k = 0; k < kIconSizes.size(); ++k)
            if (kIconSizes[k] >= want)
                return k;
        return kIconSizes.size() - 1;
    }

    std::array<QPixmap, kIconSizes.size()> decoded_;
};

}  // namespace

QIcon AppIcon() {
    return QIcon(new AppIconEngine);
}

}  // namespace zemo
