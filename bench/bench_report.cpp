// The text report of a full configuration (498 priced lines, one customer field) built in
// memory, and the paint's part of the price list (total text and layout) with the cell texts of
// every line, as the report and the printout format them.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "display/display_world.h"
#include "output/report.h"
#include "support/quiet_ui.h"

namespace zemo {
namespace {

void Headings(CatalogueBuilder& b) {
    b.Heading(1, "Configuration Quote");
    for (int n = 2; n <= 6; ++n) b.Heading(static_cast<uint16_t>(n), "A label");
    for (int n = 13; n <= 21; ++n) b.Heading(static_cast<uint16_t>(n), "A closing line");
    b.Heading(31, "Config Id:");
}

struct FullConfiguration {
    FullConfiguration() : w(&Headings) {
        for (int i = 0; i < kUsableLines; ++i)
            w.Line(i, "P" + std::to_string(i), "A part of the configuration", '2', " 1234.50");
        w.areas.setNumSystems(3);
        std::memcpy(w.areas.ptrCus(), "Q-17", 5);
        w.pricing.total = 2469.0f * kUsableLines;
        w.Paint();
    }
    test::DisplayWorld w;
    LoadStatus status;
    Startup startup{w.cat, w.texts, w.areas, status};
    QuietUi ui;
    OutputNames names;
    TextReport report{w.cfg, w.texts, *w.list, w.pricing, startup, ui, names};
};

void BM_ReportOfAFullConfiguration(benchmark::State& state) {
    FullConfiguration f;
    std::string buffer;
    for (auto _ : state) {
        f.report.DoWrite(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_ReportOfAFullConfiguration);

void BM_PaintAndCellTextsOfAFullConfiguration(benchmark::State& state) {
    FullConfiguration f;
    for (auto _ : state) {
        f.w.Paint();
        for (int i = 0; i < kUsableLines; ++i) {
            f.w.list->GetPriceDisplay(i, 2);
            f.w.list->GetPartQuantity(i);
            f.w.list->GetPriceDisplay(i, 4);
        }
        benchmark::DoNotOptimize(f.w.list->Money.Dest);
    }
}
BENCHMARK(BM_PaintAndCellTextsOfAFullConfiguration);

}  // namespace
}  // namespace zemo
