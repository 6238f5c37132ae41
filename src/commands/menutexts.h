#pragma once
// The texts the program sets on the main menu at start-up: each popup title and item takes its
// menu text (cut at "\t", its first "~" turned into "&"), its heading, or its pricing option's
// heading; the pricing items past the profile's options are removed. Also the words of the
// host's own windows (message box buttons, the text windows' buttons, ...).

#include <functional>
#include <string>

#include "platform/ui.h"
#include "refdata/texts.h"
#include "resources/menu.h"

namespace zemo {

// The text of one entry of menu 900; the resource text where the program sets none.
std::string MenuItemText(Texts& texts, const MenuEntry& entry, int pricingOptions,
                         const std::function<std::string(int)>& priceHeading);

// Sets every entry's text on `menu` and removes the pricing items past `pricingOptions`.
void LocaliseMenu(MenuHost& menu, Texts& texts, int pricingOptions,
                  const std::function<std::string(int)>& priceHeading);

// The words the host's own windows take from the catalogue: the message boxes' buttons are the
// button texts OK, Cancel, Yes and No; the rest are program texts.
HostWords HostWordsOf(Texts& texts);

}  // namespace zemo
