#pragma once
// The engine wired for tests: a catalogue built in code with its texts, the working areas,
// pricing from a table of prices, the buttons, no side windows, slots, bays and undo, connected
// the way a session connects them. A test that adds parts puts its Ui, error box and the adder
// on top.
//
//     EngineRig rig;                      // the areas allocated
//     CatalogueBuilder b;
//     b.Record(0, 300, "SYS", "Desktop");
//     ASSERT_TRUE(rig.Load(b)) << rig.why;
//     rig.prices = {{"SYS", 1000.0f}};
//     CatRecord sys = rig.Find("SYS");

#include <string>
#include <string_view>

#include "common/areas.h"
#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/fake_pricing.h"
#include "support/null_engine.h"

namespace zemo {

struct EngineRig {
    EngineRig() { allocated = areas.Allocate(); }
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    // Builds the catalogue, loads it and indexes its texts; false with the reason in `why`.
    [[nodiscard]] bool Load(CatalogueBuilder& b);
    // The nth record (0: the first) of pools 0 to 7 with this part number (blank padded), or a
    // null view.
    CatRecord Find(std::string_view part, int nth = 0) const;

    bool allocated = false;
    std::string why;
    Bytes file;
    Catalogue cat;
    Texts texts{cat};
    WorkAreas areas;
    WorkConfig cfg{areas};
    Prices prices;
    FakePricing pricing{areas, prices};
    RecordingButtons buttons;
    NoEngineWindows windows;
    NoInfoLine info;
    Slots slots{cfg, windows};
    Bays bays{cfg, windows};
    Undo undo{cfg, texts, pricing, buttons, windows};
};

}  // namespace zemo
