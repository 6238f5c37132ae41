#pragma once
// The main window's menu in the catalogue's words: every item and popup title becomes a
// numbered menu text or heading, the Pricing items the names of the profile's pricing options
// (those past its last option go), with the first one checked.
//
//     NLSUpdateMenu(ui.Menu(), texts, {"List price (US$)", "Dealer price"});
//     NLSGetMenu(texts, 225);    // "&Delete Mark" from "~Delete Mark\tDel"

#include <string>
#include <vector>

#include "platform/ui.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kMenuTextChars = 30;

// Menu text `number` (at most 30 characters) fit for a menu item: cut at its first backslash
// when a "t" follows it (the data file's key column), the first "~" made the mnemonic "&". A
// text the catalogue lacks is one blank.
std::string NLSGetMenu(Texts& texts, int number);

// Replaces the menu's texts; `pricingHeadings` are the headings of the price descriptors in
// order (at most ten are used).
void NLSUpdateMenu(MenuHost& menu, Texts& texts, const std::vector<std::string>& pricingHeadings);

}  // namespace zemo
