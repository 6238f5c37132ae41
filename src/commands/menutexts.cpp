/*
 * Puts the main menu and the host's standard words into the catalogue's language. LocaliseMenu
 * walks the Menu900 table depth first; for each entry but a separator, MenuItemText builds the
 * text from the source the entry names, and the result is trimmed and set on the menu by command
 * or popup number. Pricing commands beyond the number of options are removed instead.
 */
#include "commands/menutexts.h"

#include <algorithm>

#include "common/trim.h"
#include "resources/dialogids.h"

namespace zemo {

std::string MenuItemText(Texts& texts, const MenuEntry& entry, int pricingOptions,
                         const std::function<std::string(int)>& priceHeading) {
    switch (entry.runtimeKind) {
        case RuntimeTextKind::MenuText: {
            char buf[kFBufBytes] = {};
            TextRequest req{kGroupMenus, static_cast<uint16_t>(entry.runtimeText),
                            static_cast<int16_t>(entry.runtimeMax), buf};
            texts.GetText(req);
            // A negative length counts as an empty text; converted to size_t unchanged, it would
            // become a huge count.
            std::string text(buf, static_cast<size_t>(std::max<int16_t>(req.Length, 0)));
            // The key hint is marked by two characters, a backslash and a "t", not by a tab.
            // "~Copy\tCtrl+C" is cut to "~Copy", and the next step makes that "&Copy".
            if (const size_t cut = text.find('\\');
                cut != std::string::npos && cut + 1 < text.size() && text[cut + 1] == 't')
                text.resize(cut);
            if (const size_t mark = text.find('~'); mark != std::string::npos)
                text[mark] = '&';
            return text;
        }
        case RuntimeTextKind::Heading:
            return HeadingText(texts, entry.runtimeText, entry.runtimeMax);
        case RuntimeTextKind::PriceHeading:
            // With 7 options, indexes 0 to 6 ask the callback; 7 and above leave the switch and
            // get the entry's own text.
            if (entry.runtimeText < pricingOptions)
                return priceHeading(entry.runtimeText);
            break;
        case RuntimeTextKind::ProgramText: {
            // Written as a menu text is ("~" the mnemonic, a backslash and "t" before the key
            // hint), with the hint kept: the key works wherever the focus is.
            std::string text = texts.Program(static_cast<ProgramText>(entry.runtimeText));
            // Both characters of the mark are replaced by one real tab, so the hint stays in the
            // text.
            if (const size_t cut = text.find("\\t"); cut != std::string::npos)
                text.replace(cut, 2, "\t");
            return AmpersandMnemonic(text);
        }
        case RuntimeTextKind::None:
            // The program's own texts mark the mnemonic as the catalogue's do.
            return AmpersandMnemonic(entry.text);
    }
    return std::string(entry.text);
}

namespace {

void LocaliseEntries(MenuHost& menu, Texts& texts, int pricingOptions,
                     const std::function<std::string(int)>& priceHeading,
                     std::span<const MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntryKind::Separator)
            continue;
        const std::string item = MenuItemText(texts, entry, pricingOptions, priceHeading);
        const std::string text(TrimPadding(item));
        if (entry.kind == MenuEntryKind::Popup) {
            // A popup is addressed by the number of its title text.
            menu.SetItemText(entry.runtimeText, text);
            LocaliseEntries(menu, texts, pricingOptions, priceHeading, entry.Items());
            continue;
        }
        const int n = entry.command;
        // With 7 options the first seven pricing commands keep their items and the rest of the
        // pricing range is removed. Commands outside that range are not affected by the count.
        if (n >= kFirstPricingCommand + pricingOptions &&
            n < kFirstPricingCommand + kPricingCommands)
            menu.RemoveItem(n);
        else
            menu.SetItemText(n, text);
    }
}

}  // namespace

void LocaliseMenu(MenuHost& menu, Texts& texts, int pricingOptions,
                  const std::function<std::string(int)>& priceHeading) {
    LocaliseEntries(menu, texts, pricingOptions, priceHeading, Menu900());
}

HostWords HostWordsOf(Texts& texts) {
    // A button text the catalogue lacks (one blank) leaves the host's own word.
    const auto button = [&](int number) {
        const std::string text = GetButton(texts, number);
        // An empty text and one made up of blanks both give an empty string here.
        return text.find_first_not_of(' ') == std::string::npos ? std::string() : text;
    };
    HostWords words;
    words.ok = button(kDlgOk);
    words.cancel = button(kDlgCancel);
    words.yes = button(kDlgYes);
    words.no = button(kDlgNo);
    words.copy = texts.Program(ProgramText::TextWindowCopy);
    words.close = texts.Program(ProgramText::TextWindowClose);
    words.allFiles = texts.Program(ProgramText::AllFilesFilter);
    words.unsavableName = texts.Program(ProgramText::UnsavableName);
    words.printToFile = texts.Program(ProgramText::PrintToFileTitle);
    return words;
}

}  // namespace zemo
