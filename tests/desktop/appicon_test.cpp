// The window icon is the installed one: the PNGs of packaging/icons, built into the Qt host.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/qticon.h"

namespace zemo {
namespace {

TEST(AppIcon, HoldsEveryInstalledSizeWithItsPicture) {
    const QIcon icon = AppIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage built = icon.pixmap(QSize(size, size)).toImage();
        const QImage installed(
            QStringLiteral(ZEMO_SOURCE_DIR "/packaging/icons/AppIcon-%1.png").arg(size));
        ASSERT_FALSE(installed.isNull()) << size;
        EXPECT_EQ(built.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  installed.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << size;
    }
}

}  // namespace
}  // namespace zemo
