#pragma once
// The windows the engine tells about its changes: the slot and bay side windows, rebuilt when
// resources are created or removed and closed by Clear, and the price list that Clear
// invalidates. Also what the slot and bay windows show as the occupant of each resource, for the
// scripted runs' `slots` and `bays` lines.
//
//     for (auto& t : ResourceOccupantTexts(cfg, texts, kResSlot)) ...   // "slot K: " + t

#include <cstdint>
#include <string>
#include <vector>

#include "engine/workcfg.h"
#include "refdata/texts.h"

namespace zemo {

class EngineWindows {
  public:
    virtual ~EngineWindows() = default;
    virtual bool SlotsWindowOpen() const = 0;
    virtual bool BaysWindowOpen() const = 0;
    // Close the window (its place goes to the settings), or open it anew; opening recounts
    // TotSlots (TotBays).
    virtual void ExitSlots() = 0;
    virtual void CreateSlotsWindow() = 0;
    virtual void ExitBays() = 0;
    virtual void CreateBaysWindow() = 0;
    // The price list must be painted again (Clear).
    virtual void InvalidatePriceList() = 0;

    // Close and open again when open: the number of resources changed.
    void RebuildSlots();
    void RebuildBays();
};

// No side window is ever open (an engine run without windows: a check on a scratch
// configuration, tests); invalidations of the price list are counted.
class NoEngineWindows : public EngineWindows {
  public:
    bool SlotsWindowOpen() const override { return false; }
    bool BaysWindowOpen() const override { return false; }
    void ExitSlots() override {}
    void CreateSlotsWindow() override {}
    void ExitBays() override {}
    void CreateBaysWindow() override {}
    void InvalidatePriceList() override { ++priceListInvalidations; }
    int priceListInvalidations = 0;
};

// What the window of resource kind `kind` (kResSlot, kResBay) shows in its occupant column, one
// text per resource of that kind in record order: heading 67 (at most 20 characters) for a
// free one, else 30 characters: the description of the occupying line or the built-in item's
// label. Trailing blanks are kept; an occupant that points outside the areas shows as blanks.
// Nothing while the configuration is empty (the windows open only when LastGroup >= 0).
std::vector<std::string> ResourceOccupantTexts(const WorkConfig& cfg, const Texts& texts,
                                               uint16_t kind);

}  // namespace zemo
