#pragma once
// The program's icon ("AppIcon"): the PNGs rendered from packaging/icons/AppIcon.svg, built
// into the program at the sizes the package installs into the hicolor theme, each decoded on
// its first use.

#include <QIcon>

namespace zemo {

QIcon AppIcon();

}  // namespace zemo
