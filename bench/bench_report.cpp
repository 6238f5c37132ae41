// The text report of a full configuration (498 priced lines, one customer field) built in
// memory, and the paint's part of the price list (total text and layout) with the cell texts of
// every line, as the report and the printout format them.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "display/display_world.h"
#include "output/report.h"
#include "support/quiet_ui.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

void Headings(CatalogueBuilder& b) {
    b.Heading(1, "Configuration Quote");
    for (int n = 2; n <= 6; ++n) b.Heading(static_cast<uint16_t>(n), "A label");
    for (int n = 13; n <= 21; ++n) b.Heading(static_cast<uint16_t>(n), "A closing line");
    b.Heading(31, "Config Id:");
}

struct FullConfiguration {
    explicit FullConfiguration(int lines = kUsableLines) : w(&Headings) {
        for (int i = 0; i < lines; ++i)
            w.Line(i, "P" + std::to_string(i), "A part of the configuration", '2', " 1234.50");
        w.areas.setNumSystems(3);
        std::memcpy(w.areas.ptrCus(), "Q-17", 5);
        w.pricing.total = 2469.0f * static_cast<float>(lines);
        w.Paint();
    }
    test::DisplayWorld w;
    LoadStatus status;
    Startup startup{w.cat, w.texts, w.areas, status};
    QuietUi ui;
    OutputNames names;
    TextReport report{w.cfg, w.texts, *w.list, w.pricing, startup, ui, names};
};

// The report of N lines, per line, against copying the same lines' bytes into a string with
// their line ends (the least a report of them does). Every line must be in the report, in order,
// with its three price cells: unit price, quantity times the 3 systems, extended price.
void BM_Report(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    FullConfiguration f(lines);
    std::string buffer;
    f.report.DoWrite(buffer);
    size_t at = 0;
    for (int i = 0; i < lines; ++i) {
        std::string item = "P" + std::to_string(i);
        item.resize(9, ' ');
        item += "A part of the configuration";
        at = buffer.find(item, at);
        if (at == std::string::npos ||
            buffer.compare(at + 36, 38, "        1,234.50      6       7,407.00") != 0) {
            state.SkipWithError("a line is missing from the report or priced wrongly");
            return;
        }
    }
    bench::SideBySide sbs;
    std::string copy;
    for (auto _ : state) {
        sbs.Baseline([&] {
            copy.clear();
            copy.reserve(buffer.size());
            for (int i = 0; i < lines; ++i) {
                copy.append(f.w.cfg.Line(i), kLineChars);
                copy += "\r\n";
            }
            benchmark::DoNotOptimize(copy.data());
        });
        sbs.Subject([&] {
            f.report.DoWrite(buffer);
            benchmark::DoNotOptimize(buffer.data());
        });
    }
    state.counters["lines"] = lines;
    sbs.Report(state, lines, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_Report)->Arg(50)->Arg(100)->Arg(200)->Arg(kUsableLines);

void BM_PaintAndCellTextsOfAFullConfiguration(benchmark::State& state) {
    FullConfiguration f;
    for (auto _ : state) {
        f.w.Paint();
        for (int i = 0; i < kUsableLines; ++i) {
            for (int col : {2, 3, 4}) {
                const ListCell cell = f.w.list->Cell(i, col);
                benchmark::DoNotOptimize(cell.text.data());
            }
        }
    }
}
BENCHMARK(BM_PaintAndCellTextsOfAFullConfiguration);

}  // namespace
}  // namespace zemo
