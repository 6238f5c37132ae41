/*
 * Builds the application icon from PNG resources, each registered under its own pixel size.
 */
#include "platform/qt/qticon.h"

namespace zemo {

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/AppIcon-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace zemo
