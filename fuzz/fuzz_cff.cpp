// Feeds arbitrary bytes to the saved configuration loader, first on its own and then as a user
// would load them. A refused file must leave the areas exactly as they were. An accepted one
// must fit every capacity and save back to the same bytes. Then the file goes through Get
// Configuration into a session over the demo catalogue, where it is reported, marked, deleted,
// undone and saved, re-priced and checked against the catalogue as `zemo reprice` does, and the
// rest of the bytes drive the session on.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/areas.h"
#include "common/atomicfile.h"
#include "engine/cfgcheck.h"
#include "fuzz_session.h"
#include "output/cff.h"
#include "output/reprice.h"

namespace {

using zemo::fuzz::Check;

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

// The decoder alone: a refusal changes nothing, an accepted file saves back as it was read.
bool Decodes(const uint8_t* data, size_t size) {
    static zemo::WorkAreas areas;
    static const bool allocated = areas.Allocate();
    static const StartImage start(areas);
    Check(allocated);
    areas.Reset();

    const int refusal = zemo::DecodeConfig(zemo::ByteSpan(data, size), areas);
    if (refusal != 0) {
        Check(refusal == zemo::cffmsg::kDamaged || refusal == zemo::cffmsg::kOldRelease);
        Check(start.Same(areas));
        return false;
    }
    Check(areas.curline >= 0 && areas.curline <= zemo::kUsableLines);
    Check(areas.LastGroup() >= -1 && areas.LastGroup() < zemo::kMaxGroups);
    Check(areas.LastRes() >= -1 && areas.LastRes() < zemo::kMaxResources);
    Check(areas.LabelCount() >= 0 && areas.LabelCount() <= zemo::kMaxLabels);
    zemo::FillSaveFields(areas);
    const zemo::Bytes again = zemo::EncodeConfig(areas);
    Check(!again.empty() && again.size() <= size);
    for (size_t i = 0; i < again.size(); ++i) Check(SaveField(i) || again[i] == data[i]);
    return true;
}

// `zemo reprice` on a loaded file: its saved prices compared with the new ones, its lines
// checked against the catalogue; every finding names a line of the configuration, and the
// check leaves the configuration and the selection state as they were.
void Reprices(zemo::ByteSpan file, zemo::Session& session) {
    static zemo::WorkAreas saved;
    static const bool allocated = saved.Allocate();
    Check(allocated && zemo::DecodeConfig(file, saved) == 0);
    const zemo::WorkAreas& now = session.areas();
    const zemo::PriceComparison prices = zemo::ComparePrices(
        saved, now, session.TotPrice(), session.pricing().ActiveDesc().Decimals());
    Check(prices.changes.size() <= static_cast<size_t>(now.curline));
    const int lines = now.curline;
    const bool catOn = session.parts().CatOn;
    std::vector<zemo::ReportFinding> findings;
    for (const zemo::CatalogueFinding& f :
         zemo::CheckConfiguration(session.catalogue(), session.parts(), session.cfg())) {
        Check(f.line >= 0 && f.line < lines);
        findings.push_back({f.kind, f.line, f.text, f.details});
    }
    Check(now.curline == lines && session.parts().CatOn == catOn);
    Check(!zemo::RepriceText("IN.CFF", prices, findings).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool accepted = Decodes(data, size);

    static zemo::fuzz::FuzzSession s(std::string(ZEMO_BINARY_DIR) + "/data/demo");
    Check(s.started());
    zemo::Session& session = s.session();
    const std::string path = s.scratch() / "IN.CFF";
    Check(zemo::SaveFileAtomically(path, zemo::ByteSpan(data, size)));
    s.Load(path);
    zemo::WorkAreas& areas = session.areas();
    if (!accepted) {
        Check(areas.curline == 0 && areas.LastGroup() < 0);
        return 0;
    }
    s.CheckAreas();
    Reprices(zemo::ByteSpan(data, size), session);

    // A quotation of it, a line marked and deleted, an undo, and a save that loads again.
    (void)session.report().Report();
    if (areas.curline > 0) {
        session.ClickLine(data[size - 1] % areas.curline);
        session.Command(zemo::cmd::DeleteMark);
        s.CheckAreas();
    }
    session.Command(zemo::cmd::Undo);
    s.CheckAreas();
    const std::string saved = s.scratch() / "OUT.CFF";
    session.names().szFileName = saved;
    session.Command(zemo::cmd::SaveConfig);  // the overwrite warning is answered OK
    const int lines = areas.curline;
    s.Load(saved);
    Check(areas.curline == lines);

    zemo::fuzz::Choices choices(data, size);
    s.Drive(choices, 16);
    return 0;
}
