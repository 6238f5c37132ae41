/*
 * Fetches numbered texts from the catalogue and puts them on the menu. NLSUpdateMenu settles the
 * pricing items first, then sends the fixed command and popup numbers through NLSGetMenu, where
 * the data file's notation becomes menu notation.
 */
#include "display/menutexts.h"

#include <algorithm>
#include <array>

namespace zemo {

namespace {
// The items whose text is the menu text of their own number.
constexpr std::array<int, 23> acMenuKeys = {206, 208, 209, 201, 205, 382, 380, 224,
                                            226, 225, 222, 221, 223, 810, 276, 706,
                                            277, 451, 723, 1,   722, 721, 431};
// The popup titles, left to right, and the Fonts popup inside Options.
constexpr std::array<int, 6> acPopMenuKeys = {200, 204, 800, 220, 227, 670};
constexpr int kFontsPopup = 275;
constexpr int kFirstPricingItem = 420;
constexpr int kPricingItems = 10;
constexpr int kListFontItem = 820;
constexpr int kBayFontItem = 830;
}  // namespace

std::string NLSGetMenu(Texts& texts, int number) {
    char buf[kMenuTextChars];
    TextRequest req{kGroupMenus, static_cast<uint16_t>(number), kMenuTextChars, buf};
    texts.GetText(req);
    // Length went in as the buffer's size and is read here as the text's; the clamp keeps the copy
    // inside buf.
    std::string text(buf, static_cast<size_t>(std::clamp<int>(req.Length, 0, kMenuTextChars)));
    // The key column is marked by two characters, a backslash and a "t", not by a tab. If the
    // first backslash is followed by something else, the text stays whole.
    if (const size_t slash = text.find('\\');
        slash != std::string::npos && slash + 1 < text.size() && text[slash + 1] == 't')
        text.resize(slash);
    if (const size_t tilde = text.find('~'); tilde != std::string::npos)
        text[tilde] = '&';
    return text;
}

void NLSUpdateMenu(MenuHost& menu, Texts& texts, const std::vector<std::string>& pricingHeadings) {
    const int options = std::min<int>(kPricingItems, static_cast<int>(pricingHeadings.size()));
    // Items are addressed by command number, so removing one does not shift the rest. With two
    // headings, 420 and 421 are renamed and 422 to 429 go.
    for (int i = 0; i < kPricingItems; ++i) {
        if (i < options)
            menu.SetItemText(kFirstPricingItem + i, pricingHeadings[static_cast<size_t>(i)]);
        else
            menu.RemoveItem(kFirstPricingItem + i);
    }
    menu.CheckItem(kFirstPricingItem, true);
    for (int command : acMenuKeys) menu.SetItemText(command, NLSGetMenu(texts, command));
    menu.SetItemText(kListFontItem, HeadingText(texts, 190, 7));
    menu.SetItemText(kBayFontItem, HeadingText(texts, 192, 11));
    for (int title : acPopMenuKeys) menu.SetItemText(title, NLSGetMenu(texts, title));
    menu.SetItemText(kFontsPopup, NLSGetMenu(texts, kFontsPopup));
}

}  // namespace zemo
