#pragma once
// Null objects for the engine's outward interfaces, for tests, benchmarks and fuzzers that run
// the engine without windows: no side window is ever open, the information area shows nothing.
// Both count what they were asked, for tests that check that the engine asked.

#include "engine/enginewindows.h"
#include "engine/infoline.h"

namespace zemo {

// No side window is ever open; invalidations of the price list are counted.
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

// Nothing is shown (tests read msg1 themselves); updates are counted.
class NoInfoLine : public InfoLine {
  public:
    void DispDynam() override { ++updates; }
    int updates = 0;
};

}  // namespace zemo
