#include "cli/menuview.h"

#include "resources/menu.h"

namespace zemo {

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == 0)) text.pop_back();
    return text;
}

struct MenuView {
    Texts& texts;
    int pricingOptions;
    const std::function<std::string(int)>& priceHeading;
    const HeadlessMenu& menu;
    std::vector<std::string> lines;

    // The text the program sets on an item: a menu text cut at "\t" with its first "~" turned
    // into "&", a heading, or a pricing option's heading; the resource text otherwise.
    std::string ItemText(const MenuEntry& item) {
        switch (item.runtimeKind) {
            case RuntimeTextKind::MenuText: {
                char buf[kFBufBytes] = {};
                TextRequest req{kGroupMenus, static_cast<uint16_t>(item.runtimeText),
                                static_cast<int16_t>(item.runtimeMax), buf};
                texts.GetText(req);
                std::string text(buf, static_cast<size_t>(std::max<int16_t>(req.Length, 0)));
                if (const size_t cut = text.find('\\');
                    cut != std::string::npos && cut + 1 < text.size() && text[cut + 1] == 't')
                    text.resize(cut);
                if (const size_t mark = text.find('~'); mark != std::string::npos)
                    text[mark] = '&';
                return text;
            }
            case RuntimeTextKind::Heading:
                return HeadingText(texts, item.runtimeText, item.runtimeMax);
            case RuntimeTextKind::PriceHeading:
                if (item.runtimeText < pricingOptions)
                    return priceHeading(item.runtimeText);
                break;
            case RuntimeTextKind::None:
                break;
        }
        return std::string(item.text);
    }

    void Popup(const MenuEntry& popup) {
        lines.push_back("menu " + Trimmed(ItemText(popup)));
        for (const MenuEntry& item : popup.Items()) {
            if (item.kind == MenuEntryKind::Separator)
                continue;
            if (item.kind == MenuEntryKind::Popup) {
                Popup(item);
                continue;
            }
            const int n = item.command;
            if (n >= kFirstPricingCommand + pricingOptions &&
                n < kFirstPricingCommand + kPricingCommands)
                continue;  // start-up removed the items past the profile's options
            const bool checked = menu.IsChecked(n);
            const bool grayed = !menu.IsEnabled(n);
            lines.push_back("menu " + std::to_string(n) + ": " + Trimmed(ItemText(item)) +
                            (checked ? " (checked)" : "") + (grayed ? " (grayed)" : ""));
        }
    }
};

}  // namespace

std::vector<std::string> MenuBarLines(Texts& texts, int pricingOptions,
                                      const std::function<std::string(int)>& priceHeading,
                                      const HeadlessMenu& menu) {
    MenuView view{texts, pricingOptions, priceHeading, menu, {}};
    for (const MenuEntry& popup : Menu900()) view.Popup(popup);
    return view.lines;
}

}  // namespace zemo
