// Pricing benchmarks: QueryPartPrice on a full table of 9,708 records, indexed against the
// linear scan; loading a full price list file against reading its bytes; ReCalc of 498 priced
// lines against a full table.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/errorreport.h"
#include "platform/font.h"
#include "platform/ui.h"
#include "pricing/pricetable.h"
#include "pricing/pricing.h"
#include "refdata/startup.h"
#include "support/quiet_ui.h"

namespace zemo {
namespace {

// A price list line as the demo files have it: part number, a price with thousands commas, a
// tax column and a product name.
std::string PriceLine(int i) {
    char pn[8];
    std::snprintf(pn, sizeof pn, "P%05d", i);
    const int dollars = 10 + (i * 7919) % 99000;
    char line[96];
    std::snprintf(line, sizeof line, "%-7s   %2d,%03d.%02d   8.25   Product number %d\r\n", pn,
                  dollars / 1000, dollars % 1000, i % 100, i);
    return line;
}

std::string FullPriceList() {
    std::string s = "* part     price      tax    name\r\n";
    for (int i = 0; i < kMaxPriceRecords; ++i) s += PriceLine(i);
    return s;
}

PriceDesc DemoColumns() {
    PriceDesc d;
    d.PartPos = 1;
    d.PricePos = 11;
    d.PriceLth = 9;
    d.TaxPos = 23;
    d.TaxLth = 4;
    int16_t err = 0;
    std::string f = "P * 1.62";
    f.resize(60, ' ');
    PackFormula(f, d.Formula, err);
    return d;
}

struct FullTable {
    FullTable() {
        TextFileReader reader;
        reader.OpenBytes(Bytes(text.begin(), text.end()));
        int16_t err = 0;
        table.ProcessPrice(reader, desc, err);
        // Queries: every record once in a shuffled order, and one in ten not in the table.
        std::mt19937 rng(7);
        for (int i = 0; i < kMaxPriceRecords; ++i) {
            char pn[8];
            std::snprintf(pn, sizeof pn, i % 10 == 9 ? "Q%05d " : "P%05d ", i);
            queries.emplace_back(pn, 7);
        }
        std::shuffle(queries.begin(), queries.end(), rng);
    }
    std::string text = FullPriceList();
    PriceDesc desc = DemoColumns();
    PriceTable table;
    std::vector<std::string> queries;
};

const FullTable& Table() {
    static const FullTable t;
    return t;
}

template <bool kIndexed>
void BM_QueryPartPrice(benchmark::State& state) {
    const FullTable& t = Table();
    // Both look-ups must give the same answers.
    for (const std::string& q : t.queries)
        if (t.table.Find(q) != t.table.FindLinear(q))
            state.SkipWithError("index disagrees");
    FormulaEvaluator eval;
    size_t next = 0;
    for (auto _ : state) {
        const std::string& q = t.queries[next];
        next = next + 1 == t.queries.size() ? 0 : next + 1;
        // What QueryPartPrice does: find the record, price its fields read at load.
        const int i = kIndexed ? t.table.Find(q) : t.table.FindLinear(q);
        float p = 0, tax = 0, out = 0;
        int priced = 0;
        if (i >= 0) {
            const PriceTable::Values& v = t.table.values(i);
            priced = PriceOfFields(v.price, v.tax, t.desc, 303, eval, p, tax, out);
        }
        benchmark::DoNotOptimize(priced);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueryPartPrice<false>)->Name("QueryPartPrice/linear");
BENCHMARK(BM_QueryPartPrice<true>)->Name("QueryPartPrice/indexed");

// The look-up alone.
template <bool kIndexed>
void BM_Find(benchmark::State& state) {
    const FullTable& t = Table();
    size_t next = 0;
    for (auto _ : state) {
        const std::string& q = t.queries[next];
        next = next + 1 == t.queries.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(kIndexed ? t.table.Find(q) : t.table.FindLinear(q));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Find<false>)->Name("Find/linear");
BENCHMARK(BM_Find<true>)->Name("Find/indexed");

// A full price list on disk.
class PriceFile {
  public:
    PriceFile() {
        char tmpl[] = "/tmp/zemo-bench-pricing-XXXXXX";
        if (::mkdtemp(tmpl))
            dir_ = std::string(tmpl) + "/";
        const std::string text = FullPriceList();
        SaveFileAtomically(path(),
                           ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
    ~PriceFile() { std::filesystem::remove_all(dir_); }
    std::string path() const { return dir_ + "PRICES.DAT"; }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
};

const PriceFile& File() {
    static const PriceFile f;
    return f;
}

void BM_ReadPriceListBytes(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        auto data = ReadWholeFile(File().path());
        bytes = data ? data->size() : 0;
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadPriceListBytes)->Name("PriceList/read_bytes");

void BM_LoadPriceList(benchmark::State& state) {
    const PriceDesc desc = DemoColumns();
    PriceTable table;
    for (auto _ : state) {
        table.Reset();
        TextFileReader reader;
        reader.ZEMOOpenFile(File().path());
        int16_t err = 0;
        int r = table.ProcessPrice(reader, desc, err);
        benchmark::DoNotOptimize(r);
    }
    if (table.count() != kMaxPriceRecords)
        state.SkipWithError("not a full table");
    state.SetItemsProcessed(state.iterations() * table.count());
}
BENCHMARK(BM_LoadPriceList)->Name("PriceList/load");

void BM_ReCalc(benchmark::State& state) {
    constexpr int kLines = 498;
    Catalogue cat;
    Texts texts(cat);
    WorkAreas areas;
    areas.Allocate();
    LoadStatus status;
    Startup startup(cat, texts, areas, status);
    startup.SetDirectories(File().dir());
    const std::string profile =
        "PriceFile\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\nPricePos = 11\r\nPriceLth = 9\r\n"
        "TaxPos = 23\r\nTaxLth = 4\r\nFormula = P * 1.62\r\n";
    SaveFileAtomically(File().dir() + "pricing.pro",
                       ByteSpan(reinterpret_cast<const uint8_t*>(profile.data()), profile.size()));
    QuietUi ui;
    Pricing pricing(texts, areas, ui, ui, ui, startup, status);
    if (pricing.GetProfile() != 0 || pricing.ReadPrices() != 0) {
        state.SkipWithError("the price list did not load");
        return;
    }
    std::mt19937 rng(11);
    for (int i = 0; i < kLines; ++i) {
        char pn[9];
        std::snprintf(pn, sizeof pn, "P%05d ", static_cast<int>(rng() % kMaxPriceRecords));
        std::memcpy(areas.line(i), pn, 7);
        areas.line(i)[kQtyColumn] = static_cast<char>('1' + i % 9);
    }
    StoreS16(areas.ptrUdo(), kLines);
    StoreU16(areas.ptrUdo() + 2, 303);
    areas.curline = kLines;
    for (auto _ : state) {
        pricing.ReCalc();
        benchmark::DoNotOptimize(pricing.TotPrice());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["ns_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kLines),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_ReCalc)->Name("ReCalc/498_lines");

}  // namespace
}  // namespace zemo
