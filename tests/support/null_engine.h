#pragma once
// Null objects for the engine's outward interfaces, for tests, benchmarks and fuzzers that run
// the engine without windows: no side window is ever open (NoEngineWindows, from the engine),
// the information area shows nothing. Both count what they were asked, for tests that check
// that the engine asked.

#include "engine/enginewindows.h"
#include "engine/infoline.h"

namespace zemo {

// Nothing is shown (tests read msg1 themselves); updates are counted.
class NoInfoLine : public InfoLine {
  public:
    void DispDynam() override { ++updates; }
    int updates = 0;
};

}  // namespace zemo
