#pragma once
// Small helpers of the engine's dialog procedures: numbered texts as strings, attribute names
// from the start-up lookup tables, and the scrolling of the slot and bay details dialogs.

#include <array>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

// The name the table gives an attribute code, or the code character itself.
std::string AttrText(const std::array<AttrName, 10>& table, char code);
// The 0-based number shown after a scroll action (line 1, page 5, the box at p shows p),
// clamped to 0 .. total - 1.
int ScrolledNumber(int current, ScrollAction action, int pos, int total);

}  // namespace zemo
