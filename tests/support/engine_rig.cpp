/*
 * Builds, loads and indexes a test catalogue, stopping at the first step that fails, and finds its
 * records by part number.
 */
#include "support/engine_rig.h"

namespace zemo {

bool EngineRig::Load(CatalogueBuilder& b) {
    file = b.Build();
    if (file.empty()) {
        why = "the catalogue cannot be built: " + b.error();
        return false;
    }
    int16_t initError = -1;
    if (cat.Load(file, initError) != 0) {
        why = "the loader refuses the catalogue (reason " + std::to_string(initError) + ")";
        return false;
    }
    texts.Index();
    return true;
}

CatRecord EngineRig::Find(std::string_view part, int nth) const {
    std::string pn(part);
    pn.resize(7, ' ');
    for (int pool = 0; pool < 8; ++pool) {
        for (CatRecord r : PoolRecords(cat, pool)) {
            // nth drops only on a part number match, so nth 1 skips one match and returns the
            // second.
            if (r.PartNum() == pn && nth-- == 0)
                return r;
        }
    }
    return {};
}

}  // namespace zemo
