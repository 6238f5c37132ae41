/*
 * Flattens the menu tree into text lines, depth first: a popup writes its heading and then its
 * items, and a nested popup is expanded in place by recursion. Item texts come from the shared
 * text tables, while check marks and graying are asked of the headless menu by command number. The
 * lines gather in one vector, which the caller receives at the end.
 */
#include "cli/menuview.h"

#include "commands/menutexts.h"
#include "common/trim.h"
#include "resources/menu.h"

namespace zemo {

namespace {

struct MenuView {
    Texts& texts;
    int pricingOptions;
    const std::function<std::string(int)>& priceHeading;
    const HeadlessMenu& menu;
    std::vector<std::string> lines;

    std::string ItemText(const MenuEntry& item) {
        return MenuItemText(texts, item, pricingOptions, priceHeading);
    }

    void Popup(const MenuEntry& popup) {
        lines.push_back("menu " + std::string(TrimPadding(ItemText(popup))));
        for (const MenuEntry& item : popup.Items()) {
            if (item.kind == MenuEntryKind::Separator)
                continue;
            if (item.kind == MenuEntryKind::Popup) {
                Popup(item);
                continue;
            }
            const int n = item.command;
            // With 3 options, kFirstPricingCommand to kFirstPricingCommand + 2 are kept and the
            // rest of the pricing range is passed over.
            if (n >= kFirstPricingCommand + pricingOptions &&
                n < kFirstPricingCommand + kPricingCommands)
                continue;  // start-up removed the items past the profile's options
            const bool checked = menu.IsChecked(n);
            const bool grayed = !menu.IsEnabled(n);
            lines.push_back("menu " + std::to_string(n) + ": " +
                            std::string(TrimPadding(ItemText(item))) +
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
