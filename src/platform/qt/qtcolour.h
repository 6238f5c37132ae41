#pragma once
// The program's colours (0x00BBGGRR, red in the low byte) as Qt's, for the windows' surfaces and
// the print devices alike.

#include <QColor>

#include "platform/surface.h"

namespace zemo {

inline QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace zemo
