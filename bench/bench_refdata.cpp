// Loading a maximal catalogue (30 full pools, 30 full text blocks) against reading its bytes,
// and numbered-text look-ups over a full pool 7: the index against a linear chain walk. Each
// runs its baseline side by side in the same run and prints the ratio.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "refdata/catalogue.h"
#include "refdata/codepage.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/require.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

constexpr size_t kBlock = 65535;

// Two kinds of full pool. Typical records are shaped like the parts of a real catalogue: a
// description, an include, a validity pattern, a card descriptor and a help panel (2 references
// in 81 bytes). Dense records pack 4 references into 50 bytes: description, include, text line
// and a pattern.
enum class Density { Typical, Dense };

Bytes FullPool(int pool, Density density) {
    Bytes b;
    ByteWriter w(b);
    int n = 0;
    const size_t recLen = density == Density::Dense ? 17 + 10 + 10 + 13 : 17 + 10 + 13 + 24 + 13;
    while (b.size() + recLen + 4 <= kBlock) {
        w.u16(static_cast<uint16_t>(recLen));
        w.u16(303);
        w.u16(density == Density::Dense ? 3 : 4);
        w.chars("P" + std::to_string(n % 100000), 7);
        w.u32(static_cast<uint32_t>(pool % 30) * 100000 + static_cast<uint32_t>(n % 2000) * 30);
        w.u16(10);
        w.u16(310);
        w.u16(1);
        w.u32(static_cast<uint32_t>(pool) * 100000);  // first record
        if (density == Density::Dense) {
            w.u16(10);
            w.u16(308);
            w.u16(1);
            w.u32(static_cast<uint32_t>((n + 7) % 30) * 100000);
        }
        w.u16(13);
        w.u16(312);
        w.u16(1);
        w.chars("D*", 7);
        if (density == Density::Typical) {
            w.u16(24);
            w.u16(329);
            w.u16(1);
            w.u16(1);
            w.u16(1);
            w.u32(16);
            w.chars("S", 1);
            w.chars("I", 6);
            w.chars("", 3);
            w.u16(13);
            w.u16(323);
            w.u16(1);
            w.chars("H" + std::to_string(n % 1000), 7);
        }
        ++n;
    }
    w.u16(4);
    w.u16(0xFFFE);
    b.resize(kBlock, 0);
    return b;
}

// Pool 7 full of text records: groups 686 .. 689, numbers 0 .. n, 30-character texts.
Bytes FullTextPool(int& textsWritten) {
    Bytes b;
    ByteWriter w(b);
    textsWritten = 0;
    constexpr size_t kEnt = 8 + 30;
    constexpr uint16_t kPerRecord = 100;
    for (uint16_t group = 686; b.size() + 17 + kEnt + 4 <= kBlock;
         group = group == 689 ? 686 : group + 1) {
        size_t start = b.size();
        uint16_t count =
            static_cast<uint16_t>(std::min<size_t>(kPerRecord, (kBlock - 4 - start - 17) / kEnt));
        w.u16(static_cast<uint16_t>(17 + count * kEnt));
        w.u16(group);
        w.u16(count);
        w.chars("$TXT", 7);
        w.u32(0);
        for (uint16_t k = 0; k < count; ++k) {
            w.u16(kEnt);
            w.u16(0xFFFF);
            w.u16(0);
            w.u16(static_cast<uint16_t>(textsWritten / 4));
            w.chars("Text " + std::to_string(textsWritten), 30);
            ++textsWritten;
        }
    }
    w.u16(4);
    w.u16(0xFFFE);
    b.resize(kBlock, 0);
    return b;
}

Bytes MaximalCatalogue(Density density) {
    Bytes file;
    ByteWriter w(file);
    w.chars("V7.02", 5);
    w.u16(702);
    for (int i = 0; i < 60; ++i) w.u32(kBlock);
    int texts = 0;
    for (int p = 0; p < 30; ++p) w.bytes(p == 7 ? FullTextPool(texts) : FullPool(p, density));
    // Text: letters and blanks, with a letter of the upper half (an umlaut, say) every 97 bytes
    // in dense blocks and every 601 in typical ones.
    const size_t highEvery = density == Density::Dense ? 97 : 601;
    for (int t = 0; t < 30; ++t) {
        Bytes block(kBlock);
        for (size_t i = 0; i < kBlock; ++i) {
            size_t k = i * 7 + static_cast<size_t>(t);
            block[i] =
                i % highEvery == 0 ? 0x81 : (k % 6 == 0 ? ' ' : static_cast<uint8_t>('a' + k % 26));
        }
        w.bytes(block);
    }
    return file;
}

struct Fixture {
    explicit Fixture(Density density) {
        file = MaximalCatalogue(density);
        char dir[] = "/tmp/zemo-bench-XXXXXX";
        path = std::string(mkdtemp(dir)) + "/";
        Require(SaveFileAtomically(path + "zemow.cfg", file), "a data file is written");
    }
    ~Fixture() {
        std::remove((path + "zemow.cfg").c_str());
        rmdir(path.c_str());
    }
    Bytes file;
    std::string path;
};

Fixture& Shared(Density density = Density::Typical) {
    static Fixture typical(Density::Typical);
    static Fixture dense(Density::Dense);
    return density == Density::Typical ? typical : dense;
}

// Loading a maximal catalogue (GetSystems: read, relocate, convert its texts) against reading
// its bytes, warm, side by side. Argument 0: typical records, 1: dense records. The loaded
// catalogue must hold the file's pools and its text blocks converted.
void BM_LoadAgainstRead(benchmark::State& state) {
    // Warm: both sides take their 4 MB from memory the process already has, instead of fresh
    // pages from the system at every allocation (which would cost each side the same ~1.5 ms
    // of page faults and hide the work itself).
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    Fixture& f = Shared(static_cast<Density>(state.range(0)));
    Catalogue cat;
    int16_t err = 0;
    if (cat.GetSystems(f.path, err) != 0 || cat.poolCount() != 30 || cat.headCount() != 30) {
        state.SkipWithError("catalogue refused");
        return;
    }
    size_t at = kCfgPrefBytes + 30 * kBlock;
    for (int t = 0; t < 30; ++t, at += kBlock) {
        Bytes text(f.file.begin() + static_cast<std::ptrdiff_t>(at),
                   f.file.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        for (uint8_t& b : text) b = ExtToAnsi(b);
        if (!std::equal(text.begin(), text.end(), cat.head(t).begin())) {
            state.SkipWithError("a text block is not the file's, converted");
            return;
        }
    }
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            auto bytes = ReadWholeFile(f.path + "zemow.cfg");
            benchmark::DoNotOptimize(bytes->data());
        });
        sbs.Subject([&] {
            if (cat.GetSystems(f.path, err) != 0)
                state.SkipWithError("catalogue refused");
            benchmark::DoNotOptimize(cat.pool(0).data());
        });
    }
    sbs.Report(state, 1, bench::SideBySide::kTimesBaseline);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.file.size()));
}
BENCHMARK(BM_LoadAgainstRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The look-up as a plain walk of pool 7, first match in chain order.
int LinearGetText(const Catalogue& cat, uint16_t group, uint16_t number, char* buf, int len) {
    for (CatRecord r : PoolRecords(cat, 7)) {
        if (r.RecType() != group)
            continue;
        for (CatEntry e : r.entries()) {
            if (e.EntLen() >= 8 && LoadU16(e.data() + 6) == number) {
                int n = std::min<int>(len, e.EntLen() - 8);
                std::memcpy(buf, e.data() + 8, static_cast<size_t>(n));
                return n;
            }
        }
    }
    return 0;
}

// Numbered-text look-ups over a full pool 7: the index against the walk of the pool, every
// query first checked to give the same text both ways.
void BM_GetText(benchmark::State& state) {
    Fixture& f = Shared();
    Catalogue cat;
    int16_t err = 0;
    Require(cat.Load(f.file, err) == 0, "the catalogue loads");
    Texts texts(cat);
    texts.Index();
    struct Query {
        uint16_t group, number;
    };
    std::vector<Query> queries;
    uint16_t n = 0;
    for (int k = 0; k < 4096; ++k) {
        queries.push_back({static_cast<uint16_t>(686 + n % 4), static_cast<uint16_t>(n % 430)});
        n = static_cast<uint16_t>(n * 31 + 7);
    }
    char a[80], b[80];
    for (const Query& q : queries) {
        TextRequest req{q.group, q.number, 45, a};
        const int na = texts.GetText(req) ? req.Length : 0;
        const int nb = LinearGetText(cat, q.group, q.number, b, 45);
        if (na != nb || std::memcmp(a, b, static_cast<size_t>(std::max(na, 0))) != 0) {
            state.SkipWithError("the index disagrees with the walk");
            return;
        }
    }
    constexpr size_t kWalked = 64;
    bench::SideBySide sbs;
    size_t next = 0;
    for (auto _ : state) {
        const size_t from = next;
        next = (next + kWalked) % (queries.size() - kWalked);
        sbs.Baseline([&] {
            for (size_t k = from; k < from + kWalked; ++k)
                benchmark::DoNotOptimize(
                    LinearGetText(cat, queries[k].group, queries[k].number, b, 45));
        });
        sbs.Subject([&] {
            for (const Query& q : queries) {
                TextRequest req{q.group, q.number, 45, a};
                benchmark::DoNotOptimize(texts.GetText(req));
            }
        });
    }
    sbs.Report(state, kWalked, static_cast<double>(queries.size()), bench::SideBySide::kSpeedup);
}
BENCHMARK(BM_GetText)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
