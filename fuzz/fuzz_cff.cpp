// Feeds arbitrary bytes to the saved configuration loader. A refused file must leave the areas
// exactly as they were. An accepted one must fit every capacity, save back to the same bytes, and
// let the engine's Delete Mark, Undo and Clear walk over it without leaving the areas.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/areas.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "output/cff.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"
#include "support/null_engine.h"

namespace {

class NoPrices : public zemo::EnginePricing {
  public:
    int GetPrice(const uint8_t*, int, uint16_t) override { return 0; }
    float LinePrice(int) const override { return 1.0f; }
    float TotPrice() const override { return total; }
    void SetTotPrice(float t) override { total = t; }
    void ReCalc() override {}
    float total = 0.0f;
};

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The areas at start-up, to compare a refused load with.
struct StartImage {
    explicit StartImage(const zemo::WorkAreas& a) {
        auto copy = [](zemo::Bytes& to, const uint8_t* p, size_t n) { to.assign(p, p + n); };
        copy(cfg, a.ptrCfg(), zemo::kCfgHeaderBytes);
        copy(fac, a.ptrFac(), size_t{zemo::kMaxLabels} * zemo::kLabelBytes);
        copy(cus, a.ptrCus(), zemo::kCffCustomerBytes);
        copy(res, a.ptrRes(), size_t{zemo::kMaxResources} * zemo::kResBytes);
        copy(udo, a.ptrUdo(), size_t{zemo::kMaxGroups} * zemo::kGroupBytes);
        copy(txt, a.ptrTxt(), size_t{zemo::kMaxLines} * zemo::kLineBytes);
    }
    bool Same(const zemo::WorkAreas& a) const {
        return std::memcmp(cfg.data(), a.ptrCfg(), cfg.size()) == 0 &&
               std::memcmp(fac.data(), a.ptrFac(), fac.size()) == 0 &&
               std::memcmp(cus.data(), a.ptrCus(), cus.size()) == 0 &&
               std::memcmp(res.data(), a.ptrRes(), res.size()) == 0 &&
               std::memcmp(udo.data(), a.ptrUdo(), udo.size()) == 0 &&
               std::memcmp(txt.data(), a.ptrTxt(), txt.size()) == 0 && a.curline == 0;
    }
    zemo::Bytes cfg, fac, cus, res, udo, txt;
};

// The header bytes a save fills in itself.
bool SaveField(size_t offset) {
    using namespace zemo::cfghdr;
    return offset < 2 || (offset >= FileVersion && offset < FileRelease + 2) ||
           (offset >= LineCap && offset < LineCap + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zemo::WorkAreas areas;
    static const bool allocated = areas.Allocate();
    static const StartImage start(areas);
    Check(allocated);
    areas.Reset();

    const zemo::ByteSpan file(data, size);
    const int refusal = zemo::DecodeConfig(file, areas);
    if (refusal != 0) {
        Check(refusal == zemo::cffmsg::kDamaged || refusal == zemo::cffmsg::kOldRelease);
        Check(start.Same(areas));
        return 0;
    }

    Check(areas.curline >= 0 && areas.curline <= zemo::kUsableLines);
    Check(areas.LastGroup() >= -1 && areas.LastGroup() < zemo::kMaxGroups);
    Check(areas.LastRes() >= -1 && areas.LastRes() < zemo::kMaxResources);
    Check(areas.LabelCount() >= 0 && areas.LabelCount() <= zemo::kMaxLabels);

    // Saved again, the file comes back but for the fields a save fills in.
    zemo::FillSaveFields(areas);
    const zemo::Bytes again = zemo::EncodeConfig(areas);
    Check(!again.empty() && again.size() <= size);
    for (size_t i = 0; i < again.size(); ++i) Check(SaveField(i) || again[i] == data[i]);

    // The engine's removals over what was loaded.
    zemo::Catalogue cat;
    zemo::Texts texts(cat);
    zemo::WorkConfig cfg(areas);
    zemo::RecordingButtons buttons;
    zemo::NoEngineWindows windows;
    NoPrices pricing;
    zemo::Undo undo(cfg, texts, pricing, buttons, windows);
    if (areas.curline > 0) {
        undo.MarkLines(data[size - 1] % areas.curline);
        undo.DeleteLines();
    }
    for (int i = 0; i <= zemo::kMaxGroups && areas.LastGroup() >= 0; ++i) {
        undo.DoUndo(1);
        Check(areas.curline >= 0 && areas.LastRes() >= -1);
    }
    Check(areas.LastGroup() < 0);
    return 0;
}
