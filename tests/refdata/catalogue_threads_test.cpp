// A catalogue load shared among threads gives what the load on the calling thread alone gives:
// the same bytes in every block, and every malformed file refused with the same code.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "support/odd_catalogue_builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// The ways a test loads: on the calling thread alone, and shared among 2, 4 and 8 threads
// whatever the file's size.
const LoadThreads kOneThread{.threads = 1};
const LoadThreads kShared[] = {{.threads = 2, .minBytes = 0},
                               {.threads = 4, .minBytes = 0},
                               {.threads = LoadThreads::kMax, .minBytes = 0}};

// Twelve pools of records that include records of other pools and carry a text line. Small:
// blocks kept small so that the file has many (every pool goes on through a link into a spare
// pool, and the texts fill a dozen text blocks). Large: full pools, 1.8 MB in all, so that the
// load lasts long enough for helper threads to take part.
struct ManyBlocks {
    enum Size { Small, Large };
    static constexpr int kPools = 12;
    explicit ManyBlocks(Size size = Small) : perPool(size == Small ? 8 : 1500) {
        if (size == Small)
            b.Limits(200, 600);
        for (int p = 0; p < kPools; ++p)
            for (int k = 0; k < perPool; ++k) {
                const std::string name = std::to_string(p) + "-" + std::to_string(k);
                CatalogueBuilder::Rec r = b.Record(p, 303, name, "Part " + name);
                recs.push_back(r);
                b.Text(r, "Line " + name);
                if (recs.size() > static_cast<size_t>(perPool))
                    includes.push_back(
                        b.Include(r, recs[recs.size() - 1 - static_cast<size_t>(perPool)]));
            }
    }
    int perPool;
    OddCatalogueBuilder b;
    std::vector<CatalogueBuilder::Rec> recs;  // pool by pool
    std::vector<CatalogueBuilder::Ent> includes;
};

// The result of a load: the code, and then initError or the blocks' bytes.
struct Outcome {
    int result = -1;
    int16_t initError = -1;
    std::vector<Bytes> pools, heads;
    bool operator==(const Outcome&) const = default;
};

Outcome Take(Catalogue& cat, int result, int16_t initError) {
    Outcome o{result, result == 0 ? int16_t{-1} : initError, {}, {}};
    for (int i = 0; i < cat.poolCount(); ++i)
        o.pools.emplace_back(cat.pool(i).begin(), cat.pool(i).end());
    for (int i = 0; i < cat.headCount(); ++i)
        o.heads.emplace_back(cat.head(i).begin(), cat.head(i).end());
    return o;
}

Outcome LoadImage(ByteSpan file, const LoadThreads& threads) {
    Catalogue cat;
    cat.SetLoadThreads(threads);
    int16_t err = -1;
    const int result = cat.Load(file, err);
    return Take(cat, result, err);
}

Outcome LoadFile(const std::string& dir, const LoadThreads& threads) {
    Catalogue cat;
    cat.SetLoadThreads(threads);
    int16_t err = -1;
    const int result = cat.GetSystems(dir, err);
    return Take(cat, result, err);
}

// Loads the file from memory and from disk on one thread and shared every way, and expects
// the same outcome each time; returns it.
Outcome LoadEveryWay(const Bytes& file) {
    const Outcome one = LoadImage(file, kOneThread);
    TempDir onDisk("zemo-threads");
    EXPECT_TRUE(onDisk.Write("zemow.cfg", file));
    EXPECT_EQ(LoadFile(onDisk.path(), kOneThread), one);
    for (const LoadThreads& shared : kShared) {
        EXPECT_EQ(LoadImage(file, shared), one) << shared.threads << " threads, in memory";
        EXPECT_EQ(LoadFile(onDisk.path(), shared), one) << shared.threads << " threads, from disk";
    }
    return one;
}

TEST(CatalogueThreads, AFileOfManyBlocksLoadsTheSameOnEveryThreadCount) {
    for (const auto size : {ManyBlocks::Small, ManyBlocks::Large}) {
        ManyBlocks m(size);
        const Bytes file = m.b.Build();
        ASSERT_FALSE(file.empty()) << m.b.error();
        const Outcome one = LoadEveryWay(file);
        ASSERT_EQ(one.result, 0);
        EXPECT_GE(one.pools.size(), size == ManyBlocks::Small ? 2u * ManyBlocks::kPools : 12u);
        EXPECT_GE(one.heads.size(), 10u);
        // Loaded again on the same object, shared: the same again.
        Catalogue cat;
        int16_t err = -1;
        cat.SetLoadThreads(kShared[1]);
        for (int round = 0; round < 3; ++round) {
            ASSERT_EQ(cat.Load(file, err), 0);
            EXPECT_EQ(Take(cat, 0, err), one);
        }
    }
}

void PatchU16(Bytes& f, size_t at, uint16_t v) {
    StoreU16(&f[at], v);
}

// Each case breaks one rule somewhere among the many blocks: refused with code 1 however the
// load is shared.
struct FaultCase {
    const char* name;
    void (*make)(ManyBlocks& m, Bytes& file);
};

const FaultCase kFaults[] = {
    {"a record too short in the first pool",
     [](ManyBlocks& m, Bytes& f) {
         f = m.b.Build();
         PatchU16(f, m.b.FileOffset(m.recs.front()), 16);
     }},
    {"an entry count past the record in the last pool",
     [](ManyBlocks& m, Bytes& f) {
         // The record that the layout put in the highest pool.
         CatalogueBuilder::Rec last = m.recs.front();
         f = m.b.Build();
         for (CatalogueBuilder::Rec r : m.recs)
             if (m.b.Place(r).block > m.b.Place(last).block)
                 last = r;
         PatchU16(f, m.b.FileOffset(last) + 4, 40);
     }},
    {"a description in a text block that is not there",
     [](ManyBlocks& m, Bytes& f) {
         m.b.SetDescrRef(m.recs[40], 29 * 100000);
         f = m.b.Build();
     }},
    {"an include into the middle of a record of another pool",
     [](ManyBlocks& m, Bytes& f) {
         f = m.b.Build();
         const CatalogueBuilder::Ent e = m.includes[50];
         StoreU32(&f[m.b.FileOffset(e) + 6], LoadU32(&f[m.b.FileOffset(e) + 6]) + 3);
     }},
    {"links in a circle through two pools",
     [](ManyBlocks& m, Bytes& f) {
         const auto s = m.b.Record(ManyBlocks::kPools, 303, "S", "s");
         const auto k = m.b.Record(ManyBlocks::kPools + 1, 303, "K", "k");
         m.b.EndWithLink(ManyBlocks::kPools, k);
         m.b.EndWithLink(ManyBlocks::kPools + 1, s);
         f = m.b.Build();
     }},
    {"a file cut in its last text block",
     [](ManyBlocks& m, Bytes& f) {
         f = m.b.Build();
         f.resize(f.size() - 10);
     }},
    {"a file cut in the middle of its pools",
     [](ManyBlocks& m, Bytes& f) {
         f = m.b.Build();
         f.resize(m.b.FileOffset(m.recs[m.recs.size() / 2]));
     }},
};

TEST(CatalogueThreads, EveryFaultIsRefusedWithTheSameCodeOnEveryThreadCount) {
    for (const auto size : {ManyBlocks::Small, ManyBlocks::Large})
        for (const FaultCase& c : kFaults) {
            SCOPED_TRACE(c.name);
            ManyBlocks m(size);
            Bytes file;
            c.make(m, file);
            ASSERT_FALSE(file.empty()) << m.b.error();
            const Outcome one = LoadEveryWay(file);
            EXPECT_EQ(one.result, 8);
            EXPECT_EQ(one.initError, 1);
            auto none = [](const std::vector<Bytes>& blocks) {
                return std::all_of(blocks.begin(), blocks.end(),
                                   [](const Bytes& b) { return b.empty(); });
            };
            EXPECT_TRUE(none(one.pools) && none(one.heads));  // a refused file shows no block
        }
}

TEST(CatalogueThreads, HeaderFaultsAreTheSameOnEveryThreadCount) {
    ManyBlocks m;
    m.b.Release(601);
    const Bytes file = m.b.Build();
    ASSERT_FALSE(file.empty()) << m.b.error();
    EXPECT_EQ(LoadEveryWay(file).initError, 2);
    EXPECT_EQ(LoadEveryWay(Bytes(file.begin(), file.begin() + 100)).initError, 1);
}

}  // namespace
}  // namespace zemo
