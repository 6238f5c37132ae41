#pragma once
// The program's icon ("AppIcon"), drawn in code at the sizes a desktop asks for: a blue tile
// with a white "Z" over a price list's ruled lines.

#include <QIcon>

namespace zemo {

QIcon AppIcon();

}  // namespace zemo
