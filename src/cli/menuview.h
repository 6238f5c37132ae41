#pragma once
// What the main window's menu bar shows, as the `menu` line of a scripted run prints it: the
// popups of menu 900 in order with the texts the program sets on their items, and each item's
// check mark and graying (the menu is the one place that keeps them).

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_ui.h"
#include "refdata/texts.h"

namespace zemo {

// "menu TITLE" for a popup (a nested one where it stands), "menu N: TEXT" for an item, with
// " (checked)" and " (grayed)" where they apply; separators give nothing. The pricing items
// past `pricingOptions` are left out; `priceHeading(k)` is the heading of option k.
std::vector<std::string> MenuBarLines(Texts& texts, int pricingOptions,
                                      const std::function<std::string(int)>& priceHeading,
                                      const HeadlessMenu& menu);

}  // namespace zemo
