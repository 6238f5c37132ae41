// Pricing benchmarks over a full price list of 9,708 records, each against its baseline in the
// same run: the part number look-up and QueryPartPrice against the linear scan of the records,
// loading the file against reading its bytes, ReCalc of 498 lines against their look-ups.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "support/plain_read.h"
#include "support/quiet_ui.h"
#include "support/require.h"
#include "support/side_by_side.h"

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
    Require(PackFormula(f, d.Formula, err) == 0, "the formula packs");
    return d;
}

struct FullTable {
    FullTable() {
        TextFileReader reader;
        Require(reader.OpenBytes(Bytes(text.begin(), text.end())) == 0, "the price list opens");
        int16_t err = 0;
        Require(table.ProcessPrice(reader, desc, err) == 0, "the price list loads");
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

// A full price list on disk.
class PriceFile {
  public:
    PriceFile() {
        char tmpl[] = "/tmp/zemo-bench-pricing-XXXXXX";
        if (::mkdtemp(tmpl))
            dir_ = std::string(tmpl) + "/";
        const std::string text = FullPriceList();
        Require(SaveFileAtomically(
                    path(), ByteSpan(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
                "a data file is written");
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

// The pricing of a run over the full price list on disk.
struct PricingRig {
    PricingRig() {
        Require(areas.Allocate(), "the working areas");
        startup.SetDirectories(File().dir());
        const std::string profile =
            "PriceFile\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\nPricePos = 11\r\n"
            "PriceLth = 9\r\nTaxPos = 23\r\nTaxLth = 4\r\nFormula = P * 1.62\r\n";
        Require(SaveFileAtomically(
                    File().dir() + "pricing.pro",
                    ByteSpan(reinterpret_cast<const uint8_t*>(profile.data()), profile.size())),
                "a data file is written");
        ok = pricing.GetProfile() == 0 && pricing.ReadPrices() == 0 &&
             pricing.table().count() == kMaxPriceRecords;
    }
    Catalogue cat;
    Texts texts{cat};
    WorkAreas areas;
    LoadStatus status;
    Startup startup{cat, texts, areas, status};
    QuietUi ui;
    Pricing pricing{texts, areas, ui, ui, ui, startup, status};
    bool ok = false;
};

PricingRig& Rig() {
    static PricingRig rig;
    return rig;
}

// Queries per timed call of the scan; the look-up runs over all 9,708 queries in each call, so
// that the scan that ran just before has not left it with cold caches.
constexpr size_t kBatch = 256;

// The price of record i (none when i is -1) for a part of category 303, as QueryPartPrice
// gives it.
int PriceOfFound(const PriceTable& table, int i, const PriceDesc& desc, FormulaEvaluator& eval,
                 float& out) {
    if (i < 0)
        return 0;
    float p = 0, tax = 0;
    const PriceTable::Values& v = table.values(i);
    return PriceOfFields(v.price, v.tax, desc, 303, eval, p, tax, out);
}

// The part number look-up alone: the index against the scan, every query first checked to
// give the same record both ways.
void BM_Find(benchmark::State& state) {
    const FullTable& t = Table();
    for (const std::string& q : t.queries)
        if (t.table.Find(q) != t.table.FindLinear(q)) {
            state.SkipWithError("the index disagrees with the scan");
            return;
        }
    bench::SideBySide sbs;
    size_t next = 0;
    for (auto _ : state) {
        const size_t from = next;
        next = (next + kBatch) % (t.queries.size() - kBatch);
        sbs.Baseline([&] {
            for (size_t k = from; k < from + kBatch; ++k)
                benchmark::DoNotOptimize(t.table.FindLinear(t.queries[k]));
        });
        sbs.Subject([&] {
            for (const std::string& q : t.queries) benchmark::DoNotOptimize(t.table.Find(q));
        });
    }
    sbs.Report(state, kBatch, static_cast<double>(t.queries.size()), bench::SideBySide::kSpeedup);
}
BENCHMARK(BM_Find)->Name("Find/indexed_vs_linear")->Unit(benchmark::kMicrosecond);

// A priced line's look-up: Pricing::QueryPartPrice against the same pricing of the record that
// the scan finds. Both must give the same answer for every query. With `cold` 1 the price list
// is read again before every timed pass, so that each look-up is its record's first use (the
// records then come cold from memory); with 0 every record has been used before.
void BM_QueryPartPrice(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    PricingRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("the price list did not load");
        return;
    }
    const PriceTable& table = rig.pricing.table();
    const PriceDesc& desc = rig.pricing.ActiveDesc();
    FormulaEvaluator eval;
    auto linear = [&](const std::string& q, float& out) {
        return PriceOfFound(table, table.FindLinear(q), desc, eval, out);
    };
    const std::vector<std::string>& queries = Table().queries;
    for (const std::string& q : queries) {
        float a = -1, b = -1;
        const int ra = rig.pricing.QueryPartPrice(q, 303, a);
        const int rb = linear(q, b);
        if (ra != rb || (ra && a != b)) {
            state.SkipWithError("the indexed price disagrees with the scan");
            return;
        }
    }
    bench::SideBySide sbs;
    size_t next = 0;
    for (auto _ : state) {
        const size_t from = next;
        next = (next + kBatch) % (queries.size() - kBatch);
        if (cold && (rig.pricing.ReadPrices() != 0 || table.count() != kMaxPriceRecords)) {
            state.SkipWithError("the price list did not load again");
            return;
        }
        // The look-ups first: the scan's pricing would otherwise make its records warm.
        sbs.Subject([&] {
            for (const std::string& q : queries) {
                float out = 0;
                benchmark::DoNotOptimize(rig.pricing.QueryPartPrice(q, 303, out));
                benchmark::DoNotOptimize(out);
            }
        });
        sbs.Baseline([&] {
            for (size_t k = from; k < from + kBatch; ++k) {
                float out = 0;
                benchmark::DoNotOptimize(linear(queries[k], out));
                benchmark::DoNotOptimize(out);
            }
        });
    }
    sbs.Report(state, kBatch, static_cast<double>(queries.size()), bench::SideBySide::kSpeedup);
}
BENCHMARK(BM_QueryPartPrice)
    ->Name("QueryPartPrice/indexed_vs_linear")
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Whether record i of `table` is line i of the full price list for every i: its part number,
// and its price and tax fields as the line's columns with the commas taken out (made here
// with string operations, not by the table's packing), found by the index.
bool HoldsEveryLine(const PriceTable& table, const PriceDesc& desc) {
    auto packed = [](const std::string& line, int pos, int lth) {
        std::string f = line.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(lth));
        f.erase(std::remove(f.begin(), f.end(), ','), f.end());
        f.resize(static_cast<size_t>(lth), ' ');
        f.resize(kPriceTextBytes, '\0');
        return f;
    };
    if (table.count() != kMaxPriceRecords)
        return false;
    for (int i = 0; i < kMaxPriceRecords; ++i) {
        const std::string line = PriceLine(i);
        const PriceRecord& r = table.record(i);
        if (std::memcmp(r.PricePN.data(), line.data(), kPartNumChars) != 0 ||
            std::string(r.PriceText.data(), kPriceTextBytes) !=
                packed(line, desc.PricePos, desc.PriceLth) ||
            std::string(r.TaxText.data(), kPriceTextBytes) !=
                packed(line, desc.TaxPos, desc.TaxLth) ||
            table.Find(std::string_view(line.data(), kPartNumChars)) != i)
            return false;
    }
    return true;
}

// Loading the full price list file (9,708 records) against a plain read of its bytes. The
// loaded table must hold every line's record in file order. Argument 1 also takes every
// record's values as a look-up prices with them, so that no work left for a record's first
// use could go unseen (the load reads the fields as numbers itself, so the two now agree);
// argument 0 is the load alone.
void BM_LoadPriceList(benchmark::State& state) {
    const bool ready = state.range(0) != 0;
    const PriceDesc desc = DemoColumns();
    PriceTable table;
    auto load = [&] {
        table.Reset();
        TextFileReader reader;
        if (reader.ZEMOOpenFile(File().path()) != 0)
            return -1;
        int16_t err = 0;
        return table.ProcessPrice(reader, desc, err);
    };
    auto makeReady = [&] {
        for (int i = 0; i < table.count(); ++i) benchmark::DoNotOptimize(table.values(i));
    };
    if (load() != 0 || table.count() != kMaxPriceRecords) {
        state.SkipWithError("not a full table");
        return;
    }
    if (!HoldsEveryLine(table, desc)) {
        state.SkipWithError("a record is not its line's");
        return;
    }
    bench::SideBySide sbs;
    size_t bytes = 0;
    for (auto _ : state) {
        sbs.Baseline([&] {
            bench::PlainBytes data = bench::PlainRead(File().path());
            bytes = data.size;
            benchmark::DoNotOptimize(data.data.get());
        });
        sbs.Subject([&] {
            benchmark::DoNotOptimize(load());
            if (ready)
                makeReady();
        });
    }
    if (bytes == 0)
        state.SkipWithError("the file did not read");
    sbs.Report(state, 1, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_LoadPriceList)
    ->Name("PriceList/load_vs_read_bytes")
    ->ArgName("ready")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The priced look-up of every query right after a load (each record's first use) against the
// same look-ups once every record has been used: the load leaves no work for a first use, so
// the two take the same time. Both must give the same prices.
void BM_FirstLookUps(benchmark::State& state) {
    const FullTable& t = Table();
    const PriceDesc desc = DemoColumns();
    PriceTable table;
    FormulaEvaluator eval;
    auto load = [&] {
        table.Reset();
        TextFileReader reader;
        Require(reader.OpenBytes(Bytes(t.text.begin(), t.text.end())) == 0, "the price list opens");
        int16_t err = 0;
        Require(table.ProcessPrice(reader, desc, err) == 0, "the price list loads");
    };
    auto price = [&](const std::string& q, float& out) {
        return PriceOfFound(table, table.Find(q), desc, eval, out);
    };
    auto all = [&](std::vector<float>* prices) {
        for (const std::string& q : t.queries) {
            float out = -1;
            benchmark::DoNotOptimize(price(q, out));
            benchmark::DoNotOptimize(out);
            if (prices)
                prices->push_back(out);
        }
    };
    load();
    std::vector<float> cold, warm;
    all(&cold);
    all(&warm);
    if (cold != warm || !HoldsEveryLine(table, desc)) {
        state.SkipWithError("the first look-ups disagree with the later ones");
        return;
    }
    bench::SideBySide sbs;
    for (auto _ : state) {
        state.PauseTiming();
        load();
        state.ResumeTiming();
        sbs.Subject([&] { all(nullptr); });
        sbs.Baseline([&] { all(nullptr); });
    }
    sbs.Report(state, static_cast<double>(t.queries.size()), bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_FirstLookUps)
    ->Name("QueryPartPrice/first_after_load_vs_later")
    ->Unit(benchmark::kMicrosecond);

// ReCalc of 498 priced lines (every line's quantity read, its part priced, its price column
// written, the total summed) against the 498 price look-ups alone. The total must be the sum
// of what the look-ups give.
void BM_ReCalc(benchmark::State& state) {
    constexpr int kLines = 498;
    PricingRig& rig = Rig();
    if (!rig.ok) {
        state.SkipWithError("the price list did not load");
        return;
    }
    WorkAreas& areas = rig.areas;
    Pricing& pricing = rig.pricing;
    std::mt19937 rng(11);
    std::vector<std::string> parts;
    double expected = 0;
    for (int i = 0; i < kLines; ++i) {
        char pn[9];
        std::snprintf(pn, sizeof pn, "P%05d ", static_cast<int>(rng() % kMaxPriceRecords));
        std::memcpy(areas.line(i), pn, 7);
        const int qty = 1 + i % 9;
        areas.line(i)[kQtyColumn] = static_cast<char>('0' + qty);
        parts.emplace_back(pn, 7);
        float unit = 0;
        Require(pricing.QueryPartPrice(parts.back(), 303, unit) == 1, "the part is priced");
        expected += static_cast<double>(qty) * unit;
    }
    StoreS16(areas.ptrUdo(), kLines);
    StoreU16(areas.ptrUdo() + 2, 303);
    areas.curline = kLines;
    pricing.ReCalc();
    if (std::abs(pricing.TotPrice() - expected) > 1e-4 * expected) {
        state.SkipWithError("the total is not the sum of the lines");
        return;
    }
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            for (const std::string& pn : parts) {
                float unit = 0;
                benchmark::DoNotOptimize(pricing.QueryPartPrice(pn, 303, unit));
                benchmark::DoNotOptimize(unit);
            }
        });
        sbs.Subject([&] {
            pricing.ReCalc();
            benchmark::DoNotOptimize(pricing.TotPrice());
        });
    }
    sbs.Report(state, kLines, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_ReCalc)->Name("ReCalc/498_lines_vs_lookups")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
