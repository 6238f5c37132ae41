// Undo and Delete Mark over configurations built choice by choice, with the slot and bay
// windows open (each rebuild recounts its resources, as the windows of a run do). Each figure is
// the cost of one operation at one configuration size, timed alone and rebuilt untimed, side by
// side with the same operation in the smallest configuration, so the ratio shows how the cost
// grows with the configuration:
// - DoUndo of the last choice in a configuration of N lines;
// - Delete Mark of the first choice after the system, a part that created 48 slots that no
//   later choice takes (so the delete is allowed), in a configuration of G groups: every later
//   group's uses, occupants and lines move.
// Before timing, each operation is checked to do what it says.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "refdata/vocabulary.h"
#include "support/null_engine.h"
#include "support/require.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

class NoPrices : public EnginePricing {
  public:
    int GetPrice(std::string_view, int, uint16_t) override { return 0; }
    float LinePrice(int) const override { return 0.0f; }
    float TotPrice() const override { return total_; }
    void SetTotPrice(float total) override { total_ = total; }
    void ReCalc() override {}

  private:
    float total_ = 0.0f;
};

// Both side windows open; opening one counts its resources.
class OpenWindows : public EngineWindows {
  public:
    explicit OpenWindows(WorkConfig& cfg) : cfg_(cfg) {}
    bool SlotsWindowOpen() const override { return slots_; }
    bool BaysWindowOpen() const override { return bays_; }
    void ExitSlots() override { slots_ = false; }
    void CreateSlotsWindow() override { slots_ = (cfg_.TotSlots = cfg_.CountKind(kResSlot)) > 0; }
    void ExitBays() override { bays_ = false; }
    void CreateBaysWindow() override { bays_ = (cfg_.TotBays = cfg_.CountKind(kResBay)) > 0; }
    void InvalidatePriceList() override {}
    void OpenBoth() { slots_ = bays_ = true; }

  private:
    WorkConfig& cfg_;
    bool slots_ = true;
    bool bays_ = true;
};

constexpr int kBigSlots = 48;

class Rig {
  public:
    Rig() {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "SYS", "System");
        b.Slots(sys, 4, 16, 'S', "I");
        b.Bays(sys, 2, "35", "HF", "I");
        auto kbd = b.Record(3, 399, "KBD", "Keyboard");
        auto mon = b.Record(3, 399, "MON", "Monitor");
        b.Include(sys, kbd);
        b.Include(sys, mon);
        auto part = b.Record(2, 303, "EXP", "Expansion");
        b.Slots(part, 2, 8, 'S', "I");
        b.Bays(part, 1, "3", "H", "I", "Built-in bay");
        b.Bays(part, 1, "3", "H", "I");
        auto card = b.Record(3, 399, "CARD", "Card");
        b.NeedSlot(card, 1, 8, 'S', "I");
        auto drive = b.Record(3, 399, "DRV", "Drive");
        b.NeedBay(drive, 1, "3", "H", "I");
        b.Include(part, card);
        b.Include(part, drive);
        // Slots of an attribute no card asks for: they stay free.
        auto big = b.Record(1, 302, "BIG", "Backplane");
        b.Slots(big, kBigSlots, 16, 'S', "X");
        file_ = b.Build();
        int16_t err = 0;
        Require(cat_.Load(file_, err) == 0, "the catalogue loads");
        texts_.Index();
        Require(areas_.Allocate(), "the working areas");
        for (CatRecord r : PoolRecords(cat_, 0)) sys_ = r;
        for (CatRecord r : PoolRecords(cat_, 1)) big_ = r;
        for (CatRecord r : PoolRecords(cat_, 2)) part_ = r;
    }

    // A system, then (with `big`) the backplane, then `choices` expansions: every slot and bay
    // taken or created as planned.
    bool Build(int choices, bool big) {
        undo_.DoClear();
        windows_.OpenBoth();
        Choose(sys_, 300);
        if (big)
            Choose(big_, 302);
        for (int i = 0; i < choices; ++i) Choose(part_, 303);
        const int bigLines = big ? 1 : 0;
        const int bigRes = big ? kBigSlots : 0;
        return failures_ == 0 && areas_.curline == 3 + bigLines + 3 * choices &&
               areas_.LastRes() == 5 + bigRes + 4 * choices && areas_.LabelCount() == choices;
    }
    void ChooseExpansion() { Choose(part_, 303); }

    Undo& undo() { return undo_; }
    WorkAreas& areas() { return areas_; }

  private:
    void Choose(CatRecord r, uint16_t type) {
        Require(cfg_.OpenGroup(type) == 0, "OpenGroup");
        if (type == 300)
            cfg_.StartSystem(r.PartNum());
        Walk(r, Line(r));
    }
    int Line(CatRecord r) {
        const int line = areas_.curline++;
        std::memcpy(areas_.line(line) + kColDescr, r.Descr().data(), kDescrChars);
        const int g = areas_.LastGroup();
        cfg_.SetLineCount(g, static_cast<int16_t>(cfg_.LineCount(g) + 1));
        return line;
    }
    void Walk(CatRecord r, int line) {
        for (CatEntry e : r.entries()) {
            const std::optional<EntryKind> kind = KindOf(e.EntType());
            if (kind == EntryKind::Slots || kind == EntryKind::NeedSlot)
                failures_ += slots_.AdjustSlots(e, 1, line) != 0;
            else if (kind == EntryKind::Bays || kind == EntryKind::NeedBay)
                failures_ += bays_.AdjustBays(e, 1, line) != 0;
            else if (kind == EntryKind::Include)
                Walk(e.Target(), Line(e.Target()));
        }
    }

    Bytes file_;
    Catalogue cat_;
    Texts texts_{cat_};
    WorkAreas areas_;
    WorkConfig cfg_{areas_};
    NoPrices pricing_;
    RecordingButtons buttons_;
    OpenWindows windows_{cfg_};
    Slots slots_{cfg_, windows_};
    Bays bays_{cfg_, windows_};
    Undo undo_{cfg_, texts_, pricing_, buttons_, windows_};
    CatRecord sys_, big_, part_;
    int failures_ = 0;
};

// Expansion choices for about `lines` lines.
int ChoicesFor(int64_t lines) {
    return static_cast<int>((lines - 3) / 3);
}

// One DoUndo of the last choice at N lines; the choice is made again untimed.
void BM_DoUndo(benchmark::State& state) {
    const int choices = ChoicesFor(state.range(0));
    auto small = std::make_unique<Rig>();
    auto rig = std::make_unique<Rig>();
    if (!small->Build(1, false) || !rig->Build(choices, false)) {
        state.SkipWithError("the configuration was not built as planned");
        return;
    }
    // The undo removes exactly the last choice's lines and resources.
    rig->undo().DoUndo(1);
    if (rig->areas().curline != 3 * choices || rig->areas().LastRes() != 1 + 4 * choices) {
        state.SkipWithError("the undo did not remove the last choice");
        return;
    }
    rig->ChooseExpansion();
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] { small->undo().DoUndo(1); });
        sbs.Subject([&] { rig->undo().DoUndo(1); });
        state.PauseTiming();
        small->ChooseExpansion();
        rig->ChooseExpansion();
        state.ResumeTiming();
    }
    state.counters["lines"] = 3 + 3 * choices;
    sbs.Report(state, 1, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_DoUndo)->Arg(6)->Arg(51)->Arg(99)->Arg(198)->Arg(498)->Unit(benchmark::kMicrosecond);

// Delete Mark of the backplane (group 1, 48 slots) in a configuration of G groups, against the
// same delete with one expansion after it. The configuration is built again untimed.
void BM_DeleteFirstChoice(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    const int choices = groups - 2;
    auto small = std::make_unique<Rig>();
    auto rig = std::make_unique<Rig>();
    auto build = [&] { return small->Build(1, true) && rig->Build(choices, true); };
    auto mark = [&](Rig& r) { r.undo().MarkLines(3); };
    if (!build()) {
        state.SkipWithError("the configuration was not built as planned");
        return;
    }
    mark(*rig);
    if (rig->undo().DeleteLines() != 0 || rig->areas().LastGroup() != groups - 2 ||
        rig->areas().LastRes() != 5 + 4 * choices || rig->areas().curline != 3 + 3 * choices) {
        state.SkipWithError("the delete did not remove the backplane");
        return;
    }
    bench::SideBySide sbs;
    for (auto _ : state) {
        state.PauseTiming();
        build();
        mark(*small);
        mark(*rig);
        state.ResumeTiming();
        sbs.Baseline([&] { benchmark::DoNotOptimize(small->undo().DeleteLines()); });
        sbs.Subject([&] { benchmark::DoNotOptimize(rig->undo().DeleteLines()); });
    }
    state.counters["groups"] = groups;
    sbs.Report(state, 1, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_DeleteFirstChoice)->Arg(3)->Arg(30)->Arg(60)->Arg(123)->Unit(benchmark::kMicrosecond);

// Clear of a configuration of 498 lines, timed over many configurations prepared at once: a
// clear takes about a microsecond and a half, building one again a thousand times as long, so
// the benchmark runs a fixed number of rounds and reports the time of one clear.
void BM_Clear(benchmark::State& state) {
    constexpr int kPrepared = 64;
    std::vector<std::unique_ptr<Rig>> rigs;
    for (int i = 0; i < kPrepared; ++i) rigs.push_back(std::make_unique<Rig>());
    for (auto _ : state) {
        for (auto& rig : rigs)
            if (!rig->Build(ChoicesFor(498), false)) {
                state.SkipWithError("the configuration was not built as planned");
                return;
            }
        const auto start = std::chrono::steady_clock::now();
        for (auto& rig : rigs) rig->undo().DoClear();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / kPrepared);
        for (auto& rig : rigs)
            if (rig->areas().curline != 0) {
                state.SkipWithError("the clear left lines");
                return;
            }
    }
}
BENCHMARK(BM_Clear)->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
