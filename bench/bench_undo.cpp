// Undo and Delete Mark over configurations built choice by choice: a system of 3 lines with
// slots and bays, then choices of 3 lines each (a part that creates two slots and a bay and
// includes a card and a drive that take one slot and one bay). Reported: the time per DoUndo
// while a configuration of N lines is undone to its system, and the time to delete the first
// choice after the system (every later line, occupant and use moves).

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>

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

namespace zemo {
namespace {

class NoPrices : public EnginePricing {
  public:
    int GetPrice(const uint8_t*, int, uint16_t) override { return 0; }
    float LinePrice(int) const override { return 0.0f; }
    float TotPrice() const override { return total_; }
    void SetTotPrice(float total) override { total_ = total; }
    void ReCalc() override {}

  private:
    float total_ = 0.0f;
};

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
        file_ = b.Build();
        int16_t err = 0;
        cat_.Load(file_, err);
        texts_.Index();
        areas_.Allocate();
        for (CatRecord r : PoolRecords(cat_, 0)) sys_ = r;
        for (CatRecord r : PoolRecords(cat_, 2)) part_ = r;
    }

    // A system and `choices` further choices: 3 + 3 x choices lines, every slot and bay
    // taken or created as planned.
    bool Build(int choices) {
        undo_.DoClear();
        Choose(sys_, 300);
        for (int i = 0; i < choices; ++i) Choose(part_, 303);
        return failures_ == 0 && areas_.curline == 3 + 3 * choices &&
               areas_.LastRes() == 5 + 4 * choices && areas_.LabelCount() == choices;
    }

    Undo& undo() { return undo_; }
    WorkAreas& areas() { return areas_; }

  private:
    void Choose(CatRecord r, uint16_t type) {
        cfg_.OpenGroup(type);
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
    NoEngineWindows windows_;
    Slots slots_{cfg_, windows_};
    Bays bays_{cfg_, windows_};
    Undo undo_{cfg_, texts_, pricing_, buttons_, windows_};
    CatRecord sys_, part_;
    int failures_ = 0;
};

// Choices for about `lines` lines.
int ChoicesFor(int64_t lines) {
    return static_cast<int>((lines - 3) / 3);
}

void BM_DoUndo(benchmark::State& state) {
    Rig rig;
    const int choices = ChoicesFor(state.range(0));
    int64_t undos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!rig.Build(choices)) {
            state.SkipWithError("the configuration was not built as planned");
            break;
        }
        state.ResumeTiming();
        while (rig.areas().LastGroup() > 0) rig.undo().DoUndo(1);
        undos += choices;
    }
    state.counters["lines"] = 3 + 3 * choices;
    state.counters["per_undo"] = benchmark::Counter(
        static_cast<double>(undos), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DoUndo)->Arg(50)->Arg(100)->Arg(200)->Arg(498)->Unit(benchmark::kMicrosecond);

void BM_DeleteFirstChoice(benchmark::State& state) {
    Rig rig;
    const int choices = ChoicesFor(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        if (!rig.Build(choices)) {
            state.SkipWithError("the configuration was not built as planned");
            break;
        }
        rig.undo().MarkLines(3);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rig.undo().DeleteLines());
    }
    state.counters["lines"] = 3 + 3 * choices;
}
BENCHMARK(BM_DeleteFirstChoice)->Arg(50)->Arg(498)->Unit(benchmark::kMicrosecond);

void BM_Clear(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Build(ChoicesFor(498));
        state.ResumeTiming();
        rig.undo().DoClear();
    }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
