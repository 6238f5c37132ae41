/*
 * Keeps the slot and bay side windows in step with the configuration by closing and reopening
 * whichever is already open, and turns each resource record's occupant code into the text for the
 * occupant column. The rebuilds go through the virtual window calls, while the texts are read from
 * the configuration and the headings alone, so they can be had with no window open.
 */
#include "engine/enginewindows.h"

#include <algorithm>

namespace zemo {

void EngineWindows::RebuildSlots() {
    if (!SlotsWindowOpen())
        return;
    ExitSlots();
    CreateSlotsWindow();
}

void EngineWindows::RebuildBays() {
    if (!BaysWindowOpen())
        return;
    ExitBays();
    CreateBaysWindow();
}

std::vector<std::string> ResourceOccupantTexts(const WorkConfig& cfg, const Texts& texts,
                                               uint16_t kind) {
    constexpr int kFreeChars = 20;
    std::vector<std::string> out;
    // Without a configuration the windows cannot be opened; the records left behind by Clear
    // are not shown.
    if (cfg.areas().LastGroup() < 0)
        return out;
    const int count = std::min(cfg.ResourceCount(), kMaxResources);
    for (int i = 0; i < count; ++i) {
        if (cfg.ResKind(i) != kind)
            continue;
        const uint16_t occupant = cfg.Occupant(i);
        if (occupant == kOccupantFree) {
            out.push_back(texts.Heading(67, kFreeChars));
        } else if (occupant >= kLabelOccupant) {
            // Codes from kLabelOccupant up are label numbers with that offset: kLabelOccupant + 2
            // reads label 2. The bound keeps a code beyond the last label from being looked up.
            const int k = occupant - kLabelOccupant;
            out.emplace_back(k < cfg.areas().LabelCount() ? cfg.Label(k) : std::string_view{});
        } else {
            out.emplace_back(occupant < kMaxLines ? cfg.ColDescr(occupant) : std::string_view{});
        }
        if (out.back().empty())
            out.back().assign(kDescrChars, ' ');
    }
    return out;
}

}  // namespace zemo
