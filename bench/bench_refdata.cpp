// Loading a maximal catalogue (30 full pools, 30 full text blocks) against reading its bytes, on
// the threads a load uses by default and on one; the load on those threads against the load on
// one for smaller catalogues; and numbered-text look-ups over a full pool 7: the index against a
// linear chain walk. Each runs its baseline side by side in the same run and prints the ratio.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "refdata/catalogue.h"
#include "refdata/codepage.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/plain_read.h"
#include "support/require.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

constexpr size_t kBlock = 65535;

// Three kinds of full pool. Typical records are shaped like the parts of a real catalogue: a
// description, an include, a validity pattern, a card descriptor and a help panel (2 references
// in 77 bytes). Dense records pack 3 references into 50 bytes: description, include, text line
// and a pattern. Varied records take these two shapes and a third (a typical record with a text
// line) in turn, so that no record is framed like the one before it.
enum class Density { Typical, Dense, Varied };

// Its references lead into the first `blocks` pools and text blocks.
Bytes FullPool(int pool, Density density, int blocks) {
    const auto spread = static_cast<uint32_t>(blocks);
    Bytes b;
    ByteWriter w(b);
    for (int n = 0;; ++n) {
        const int shape = density == Density::Varied ? n % 3 : density == Density::Dense ? 1 : 0;
        const bool dense = shape == 1, textLine = shape != 0;
        const size_t recLen = 17 + 10 + (textLine ? 10 : 0) + 13 + (dense ? 0 : 24 + 13);
        if (b.size() + recLen + 4 > kBlock)
            break;
        w.u16(static_cast<uint16_t>(recLen));
        w.u16(303);
        w.u16(static_cast<uint16_t>(2 + (textLine ? 1 : 0) + (dense ? 0 : 2)));
        w.chars("P" + std::to_string(n % 100000), 7);
        w.u32(static_cast<uint32_t>(pool) % spread * 100000 + static_cast<uint32_t>(n % 2000) * 30);
        w.u16(10);
        w.u16(310);
        w.u16(1);
        w.u32(static_cast<uint32_t>(pool) * 100000);  // first record
        if (textLine) {
            w.u16(10);
            w.u16(308);
            w.u16(1);
            w.u32(static_cast<uint32_t>(n + 7) % spread * 100000);
        }
        w.u16(13);
        w.u16(312);
        w.u16(1);
        w.chars("D*", 7);
        if (!dense) {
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

// `blocks` full pools and as many full text blocks (30 and 30 make the maximal catalogue).
Bytes FullCatalogue(Density density, int blocks) {
    Bytes file;
    ByteWriter w(file);
    w.chars("V7.02", 5);
    w.u16(702);
    for (int list = 0; list < 2; ++list)
        for (int i = 0; i < 30; ++i) w.u32(i < blocks ? kBlock : 0);
    int texts = 0;
    for (int p = 0; p < blocks; ++p)
        w.bytes(p == 7 ? FullTextPool(texts) : FullPool(p, density, blocks));
    // Text: letters and blanks, with a letter of the upper half (an umlaut, say) every 97 bytes
    // in dense blocks and every 601 in the others.
    const size_t highEvery = density == Density::Dense ? 97 : 601;
    for (int t = 0; t < blocks; ++t) {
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
    Fixture(Density density, int blockCount) : blocks(blockCount) {
        file = FullCatalogue(density, blockCount);
        char dir[] = "/tmp/zemo-bench-XXXXXX";
        path = std::string(mkdtemp(dir)) + "/";
        Require(SaveFileAtomically(path + "zemow.cfg", file), "a data file is written");
    }
    ~Fixture() {
        std::remove((path + "zemow.cfg").c_str());
        rmdir(path.c_str());
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    int blocks;
    Bytes file;
    std::string path;
};

Fixture& Shared(Density density = Density::Typical, int blocks = 30) {
    static std::map<std::pair<Density, int>, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture>& f = fixtures[{density, blocks}];
    if (!f)
        f = std::make_unique<Fixture>(density, blocks);
    return *f;
}

// Warm: every side takes its 4 MB from memory the process already has, instead of fresh pages
// from the system at every allocation (which would cost each side the same ~1.5 ms of page
// faults and hide the work itself).
void KeepFreedMemory() {
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

bool SameBlocks(const Catalogue& a, const Catalogue& b) {
    if (a.poolCount() != b.poolCount() || a.headCount() != b.headCount())
        return false;
    auto same = [](std::span<const uint8_t> x, std::span<const uint8_t> y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    };
    for (int i = 0; i < a.poolCount(); ++i)
        if (!same(a.pool(i), b.pool(i)))
            return false;
    for (int i = 0; i < a.headCount(); ++i)
        if (!same(a.head(i), b.head(i)))
            return false;
    return true;
}

// Before timing: the file loads with `threads` to the same blocks as on one thread, every text
// block the file's own bytes, and a record's description converted as it is looked up. False
// (and the benchmark stopped) otherwise.
bool LoadsRight(benchmark::State& state, const Fixture& f, const LoadThreads& threads) {
    Catalogue cat, one;
    cat.SetLoadThreads(threads);
    one.SetLoadThreads({.threads = 1});
    int16_t err = 0;
    if (cat.GetSystems(f.path, err) != 0 || one.GetSystems(f.path, err) != 0 ||
        cat.poolCount() != f.blocks || cat.headCount() != f.blocks) {
        state.SkipWithError("catalogue refused");
        return false;
    }
    if (!SameBlocks(cat, one)) {
        state.SkipWithError("the load differs from the load on one thread");
        return false;
    }
    const size_t heads = kCfgPrefBytes + static_cast<size_t>(f.blocks) * kBlock;
    for (int t = 0; t < f.blocks; ++t) {
        const auto at = f.file.begin() + static_cast<std::ptrdiff_t>(heads + t * kBlock);
        if (!std::equal(at, at + kBlock, cat.head(t).begin(), cat.head(t).end())) {
            state.SkipWithError("a text block is not the file's");
            return false;
        }
    }
    // Every description of pool 0 as the file holds it, converted.
    for (CatRecord r : PoolRecords(cat, 0)) {
        const uint32_t stored = LoadU32(r.data() + rec::Descr);
        const uint8_t* text =
            cat.head(static_cast<int>(stored / kRefDivisor)).data() + stored % kRefDivisor;
        std::string converted(kDescrBytes, ' ');
        for (size_t i = 0; i < kDescrBytes; ++i)
            converted[i] = static_cast<char>(ExtToAnsi(text[i]));
        if (r.Descr() != converted) {
            state.SkipWithError("a description is not the file's text, converted");
            return false;
        }
    }
    return true;
}

// Loading a maximal catalogue (GetSystems: read and check it) against a plain
// read of its bytes into a buffer nothing fills first, warm, side by side. Argument 0: typical
// records, 1: dense records, 2: varied records (none framed like the one before it).
void LoadAgainstRead(benchmark::State& state, const LoadThreads& threads) {
    KeepFreedMemory();
    Fixture& f = Shared(static_cast<Density>(state.range(0)));
    if (!LoadsRight(state, f, threads))
        return;
    Catalogue cat;
    cat.SetLoadThreads(threads);
    int16_t err = 0;
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            bench::PlainBytes bytes = bench::PlainRead(f.path + "zemow.cfg");
            benchmark::DoNotOptimize(bytes.data.get());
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

// On the threads a load takes by default.
void BM_LoadAgainstRead(benchmark::State& state) {
    LoadAgainstRead(state, LoadThreads{});
}
BENCHMARK(BM_LoadAgainstRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// On the calling thread alone.
void BM_LoadOneThreadAgainstRead(benchmark::State& state) {
    LoadAgainstRead(state, LoadThreads{.threads = 1});
}
BENCHMARK(BM_LoadOneThreadAgainstRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Where sharing a load among threads starts to pay: a catalogue of N full pools and N full text
// blocks (typical records) loaded on T threads (0: the default number), whatever its size,
// against the load on one thread. The default size from which a load shares its work comes
// from here.
void BM_LoadThreadsAgainstOne(benchmark::State& state) {
    KeepFreedMemory();
    Fixture& f = Shared(Density::Typical, static_cast<int>(state.range(0)));
    LoadThreads always{.minBytes = 0};
    if (state.range(1) != 0)
        always.threads = static_cast<int>(state.range(1));
    if (!LoadsRight(state, f, always))
        return;
    Catalogue cat, one;
    cat.SetLoadThreads(always);
    one.SetLoadThreads({.threads = 1});
    int16_t err = 0;
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            if (one.GetSystems(f.path, err) != 0)
                state.SkipWithError("catalogue refused");
            benchmark::DoNotOptimize(one.pool(0).data());
        });
        sbs.Subject([&] {
            if (cat.GetSystems(f.path, err) != 0)
                state.SkipWithError("catalogue refused");
            benchmark::DoNotOptimize(cat.pool(0).data());
        });
    }
    sbs.Report(state, 1, bench::SideBySide::kSpeedup);
}
BENCHMARK(BM_LoadThreadsAgainstOne)
    ->ArgsProduct({{1, 4, 8, 16, 20, 30}, {0}})
    ->ArgsProduct({{30}, {2, 3, 4, 8}})
    ->Unit(benchmark::kMicrosecond);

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
