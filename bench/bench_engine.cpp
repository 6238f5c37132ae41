// Configuration engine benchmarks, priced through the real pricing against a price list of
// 1,200 parts:
// - AddPart at a configuration of N lines (N from 50 to 495): one choice of 3 lines (an
//   expansion that creates a slot, a maximum-count and an exclusion check over every line, a
//   text line and an included card that takes the best free slot), undone again untimed;
// - the Undo of that choice at N lines, made again untimed;
// - the list of a category with 1,000 valid records (each with a system pattern to test), with
//   prices in the selection lists: InitParts filling dialog 259;
// - a selection change at entry K of that list, against filling the list (per entry).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/atomicfile.h"
#include "common/errorreport.h"
#include "engine/addpart.h"
#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/listitems.h"
#include "engine/partslist.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/font.h"
#include "platform/headless/headless_dialog.h"
#include "platform/ui.h"
#include "pricing/pricing.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/startup.h"
#include "refdata/texts.h"
#include "support/null_engine.h"
#include "support/quiet_ui.h"
#include "support/require.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

// Times the configuration engine on a small generated catalogue and price list, both made once and
// shared by all the benchmarks. DataDir writes the profile and prices to a temporary directory;
// Rig builds the catalogue in memory, loads the prices and connects the engine's parts as members.
// Choices go through PartAdder, are taken back through Undo, and the parts list is filled by
// PartSelection into a headless dialog. Because the rig keeps its state between benchmarks, each
// one clears the configuration or builds it anew, and gives up early when ok() is false.
constexpr int kListParts = 1000;
// Lines that one choice of EXP adds: its own, its text line and the included CARD.
constexpr int kChoiceLines = 3;

// Four digits with leading zeros keep the numbers equally long: 42 with prefix L gives L0042.
std::string PartNumber(const char* prefix, int i) {
    char pn[16];
    std::snprintf(pn, sizeof pn, "%s%04d", prefix, i);
    return pn;
}

// The data directory: a profile and a price list of the system, the expansion, the card and
// the 1,000 list parts, and 197 others.
class DataDir {
  public:
    DataDir() {
        char tmpl[] = "/tmp/zemo-bench-engine-XXXXXX";
        if (::mkdtemp(tmpl))
            dir_ = std::string(tmpl) + "/";
        // The columns named here must match the lines written below: the part number starts at
        // column 1, the price at column 11 and is 9 wide.
        Write("pricing.pro",
              "PriceFile\r\nHeading = List prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
              "PricePos = 11\r\nPriceLth = 9\r\nFormula = P * 1.1\r\n");
        std::string prices;
        auto line = [&](const std::string& pn, int cents) {
            char l[64];
            // Seven characters of part number and three spaces put the price at column 11; 6
            // digits, the point and 2 decimals make its 9 characters. 12500 cents is written as
            // 125.00 with three spaces in front.
            std::snprintf(l, sizeof l, "%-7s   %6d.%02d\r\n", pn.c_str(), cents / 100, cents % 100);
            prices += l;
        };
        line("SYS", 150000);
        line("EXP", 12500);
        line("CARD", 9900);
        // Each part has its own price, from 10.00 for L0000 up to 379.63 for L0999 (1000 + 37 *
        // 999 cents).
        for (int i = 0; i < kListParts; ++i) line(PartNumber("L", i), 1000 + 37 * i);
        for (int i = 0; i < 197; ++i) line(PartNumber("X", i), 500 + i);
        Write("PRICES.DAT", prices);
    }
    ~DataDir() { std::filesystem::remove_all(dir_); }
    const std::string& path() const { return dir_; }

  private:
    void Write(const std::string& name, const std::string& text) {
        Require(
            SaveFileAtomically(
                dir_ + name, ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
            "a data file is written");
    }
    std::string dir_;
};

// First called while the static Rig is being built, so the directory is complete before the rig
// and is removed only after the rig is destroyed.
const DataDir& Data() {
    static const DataDir dir;
    return dir;
}

class Rig {
  public:
    Rig() {
        CatalogueBuilder b;
        // The system and its two texts take 3 lines, the same as one choice of EXP, so the line
        // count stays a multiple of 3.
        auto sys = b.Record(0, 300, "SYS", "System");
        b.Text(sys, "first text");
        b.Text(sys, "second text");
        auto exp = b.Record(2, 303, "EXP", "Expansion with one slot");
        // A full configuration holds 165 expansions (3 + 165 * 3 = 498 lines), so the limit is
        // checked on each choice but not reached.
        b.MaxCount(exp, 250);
        b.Excludes(exp, "NOTHERE");
        // Each EXP brings the slot that its included CARD needs, so choices can go on without
        // using up a shared stock of slots.
        b.Slots(exp, 1, 16, 'S', "I");
        b.Text(exp, "a text line");
        auto card = b.Record(3, 304, "CARD", "Card");
        b.NeedSlot(card, 1, 8, 'S', "I");
        b.Include(exp, card);
        for (int i = 0; i < kListParts; ++i) {
            auto r = b.Record(1, 302, PartNumber("L", i), "List part " + std::to_string(i));
            // SYS fits S* and not T4*, so both patterns are tested for each record and all 1,000
            // stay in the list.
            b.InvalidSys(r, "T4*");
            b.ValidSys(r, "S*");
        }
        file_ = b.Build();
        int16_t err = 0;
        ok_ = !file_.empty() && cat_.Load(file_, err) == 0;
        texts_.Index();
        Require(areas_.Allocate(), "the working areas");
        startup_.SetDirectories(Data().path());
        // The profile goes first, as it names the price file and its columns. A failure at any
        // step leaves ok_ false and skips the steps after it in the chain.
        ok_ = ok_ && pricing_.GetProfile() == 0 && pricing_.ReadPrices() == 0;
        prices_.PriceInSelection = true;
        sys_ = Find("SYS");
        exp_ = Find("EXP");
    }
    bool ok() const { return ok_; }

    CatRecord Find(std::string_view pn) {
        std::string p(pn);
        p.resize(7, ' ');
        for (int pool = 0; pool < 8; ++pool)
            for (CatRecord r : PoolRecords(cat_, pool))
                if (r.PartNum() == p)
                    return r;
        return {};
    }
    // An empty configuration, then the base system.
    void StartWithSystem() {
        undo_.DoClear();
        Require(adder_.AddPart(sys_, 300) == 0, "the base system is added");
    }
    // Builds from empty to at least `lines` lines.
    void BuildTo(int lines) {
        StartWithSystem();
        while (areas_.curline < lines) AddOne();
    }
    int AddOne() { return adder_.AddPart(exp_, 303); }
    void UndoOne() { undo_.DoUndo(1); }

    Catalogue cat_;
    Bytes file_;
    Texts texts_{cat_};
    WorkAreas areas_;
    LoadStatus status_;
    Startup startup_{cat_, texts_, areas_, status_};
    QuietUi ui_;
    Pricing pricing_{texts_, areas_, ui_, ui_, ui_, startup_, status_};
    PricingLink link_{pricing_};
    PricingListPrices prices_{pricing_};
    WorkConfig cfg_{areas_};
    RecordingButtons buttons_;
    NoEngineWindows windows_;
    NoInfoLine info_;
    Slots slots_{cfg_, windows_};
    Bays bays_{cfg_, windows_};
    Undo undo_{cfg_, texts_, link_, buttons_, windows_};
    PartAdder adder_{cfg_, texts_, link_, prices_, ui_, ui_, slots_, bays_, undo_};
    PartSelection list_{cat_, cfg_, texts_, prices_, adder_, undo_, info_, windows_};
    CatRecord sys_, exp_;
    bool ok_ = false;
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// The time of one call, for the benchmarks that time by hand what the set-up around it would
// otherwise drown (pausing and resuming the benchmark's own timer costs more than an add).
template <class F>
double SecondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The sizes of the sweeps, each timed by hand.
void AtEachSize(benchmark::internal::Benchmark* b) {
    for (int lines : {50, 100, 200, 300, 400, 495}) b->Arg(lines);
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// One choice added at a configuration of N lines, the add alone timed; it is undone again
// untimed, so every add meets the same configuration.
void BM_AddPartAt(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok()) {
        state.SkipWithError("the catalogue or the price list did not load");
        return;
    }
    rig.BuildTo(static_cast<int>(state.range(0)));
    const int lines = rig.areas_.curline;
    for (auto _ : state) {
        int result = 0;
        state.SetIterationTime(SecondsOf([&] { result = rig.AddOne(); }));
        if (result != 0 || rig.areas_.curline != lines + kChoiceLines) {
            state.SkipWithError("the choice was refused");
            break;
        }
        rig.UndoOne();
    }
    state.counters["lines"] = lines;
    state.counters["resources"] = rig.areas_.LastRes() + 1;
}
BENCHMARK(BM_AddPartAt)->Apply(AtEachSize);

// The Undo of the last choice at a configuration of N lines, the undo alone timed; the choice
// is made again untimed.
void BM_UndoAt(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok()) {
        state.SkipWithError("the catalogue or the price list did not load");
        return;
    }
    rig.BuildTo(static_cast<int>(state.range(0)));
    const int lines = rig.areas_.curline;
    for (auto _ : state) {
        state.SetIterationTime(SecondsOf([&] { rig.UndoOne(); }));
        if (rig.areas_.curline != lines - kChoiceLines || rig.AddOne() != 0) {
            state.SkipWithError("the undo did not remove the last choice");
            break;
        }
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_UndoAt)->Apply(AtEachSize);

void BM_FillListOf1000WithPrices(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok()) {
        state.SkipWithError("the catalogue or the price list did not load");
        return;
    }
    rig.StartWithSystem();
    rig.list_.CurType = 302;
    rig.list_.GetIdx();
    int listed = 0;
    for (auto _ : state) {
        HeadlessDialog dlg(kPartsDialog);
        rig.list_.InitParts(dlg);
        listed = dlg.ListCount(partsdlg::List);
        benchmark::DoNotOptimize(listed);
    }
    state.counters["entries"] = listed;
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * listed,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillListOf1000WithPrices)->Unit(benchmark::kMicrosecond);

// A selection change in the parts list (the help button follows the selected record) at the
// last of N listed entries, against filling the list of N entries, per entry. The selection
// must find the record the list shows there.
void BM_PartsListSelection(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ok()) {
        state.SkipWithError("the catalogue or the price list did not load");
        return;
    }
    const int wanted = static_cast<int>(state.range(0));
    rig.StartWithSystem();
    rig.list_.CurType = 302;
    rig.list_.GetIdx();
    LISTPARTSDLGPROC proc(rig.list_);
    HeadlessDialog dlg(kPartsDialog);
    proc.OnInit(dlg);
    if (dlg.ListCount(partsdlg::List) != kListParts) {
        state.SkipWithError("the list is not full");
        return;
    }
    const int last = wanted - 1;
    dlg.ListSelect(partsdlg::List, last);
    if (rig.list_.FindPart(dlg) != 1 || rig.list_.s.PartNum() != PartNumber("L", last) + "  ") {
        state.SkipWithError("the selection is not the listed record");
        return;
    }
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            rig.list_.InitParts(dlg);
            benchmark::DoNotOptimize(dlg.ListCount(partsdlg::List));
        });
        dlg.ListSelect(partsdlg::List, last);
        sbs.Subject([&] {
            proc.OnCommand(dlg, partsdlg::List, Notify::SelChange);
            benchmark::DoNotOptimize(rig.list_.FindPart(dlg));
        });
    }
    --rig.cfg_.PartsActive;
    state.counters["entry"] = wanted;
    sbs.Report(state, kListParts, 1, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_PartsListSelection)
    ->Arg(1)
    ->Arg(100)
    ->Arg(500)
    ->Arg(kListParts)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
