#include "publisher/dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "publisher/builder.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"

namespace zemo {
namespace {

bool Loads(ByteSpan file) {
    Catalogue cat;
    int16_t initError = 0;
    return cat.Load(file, initError) == 0;
}

// Dump, compile the dump, and compare; the message names what differs.
::testing::AssertionResult RoundTrips(ByteSpan file, std::string* dumped = nullptr) {
    std::string source, why;
    if (!DumpCatalogue(file, source, why))
        return ::testing::AssertionFailure() << "dump: " << why;
    if (dumped)
        *dumped = source;
    Bytes back;
    std::vector<SourceDiagnostic> errors;
    if (!CompileCatalogue(source, back, errors)) {
        auto f = ::testing::AssertionFailure() << "compile:";
        for (const auto& e : errors) f << " " << e.line << ": " << e.message << ";";
        return f << "\n" << source;
    }
    if (!std::equal(back.begin(), back.end(), file.begin(), file.end())) {
        size_t at = 0;
        while (at < back.size() && at < file.size() && back[at] == file[at]) ++at;
        return ::testing::AssertionFailure() << "bytes differ at " << at << " (sizes "
                                             << back.size() << ", " << file.size() << ")\n"
                                             << source;
    }
    return ::testing::AssertionSuccess();
}

// Random catalogues that use every part of the builder, odd files included.
class Fixtures {
  public:
    explicit Fixtures(uint32_t seed) : rng_(seed) {}

    Bytes Make(bool odd) {
        CatalogueBuilder b;
        if (Chance(3))
            b.Limits(Pick(300, 900), Pick(60, 400));
        if (Chance(4))
            b.Release(static_cast<uint16_t>(Pick(602, 65535)));
        int count = Pick(1, 25);
        std::vector<CatalogueBuilder::Rec> recs;
        for (int i = 0; i < count; ++i) {
            int pool = Chance(4) ? Pick(0, 12) : Pick(0, 7);
            recs.push_back(b.Record(pool, Type(), Field(7), Text(30)));
        }
        for (auto r : recs) {
            int entries = Pick(0, 8);
            for (int k = 0; k < entries; ++k)
                AddEntry(b, r, recs[static_cast<size_t>(Pick(0, count - 1))], odd);
            if (odd && Chance(6))
                b.RecordExtra(r, Raw(Pick(1, 5)));
        }
        for (int t = Pick(0, 30); t > 0; --t)
            b.NumberedText(static_cast<uint16_t>(Pick(686, 689)),
                           static_cast<uint16_t>(Pick(0, 500)), Text(Pick(0, 45)));
        if (odd) {
            if (Chance(3))
                b.PoolTail(Pick(0, 7), Raw(Pick(1, 20)));
            if (Chance(4))
                b.ExtraTextBlock(Raw(Pick(1, 40)));
            if (Chance(3))
                b.Trailing(Raw(Pick(1, 10)));
            if (Chance(4))
                b.PoolCount(Pick(8, 14));
            if (Chance(5))
                b.SetDescrRef(recs[0], static_cast<uint32_t>(Pick(0, 10)));
        }
        Bytes file = b.Build();
        EXPECT_FALSE(file.empty()) << b.error();
        return file;
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    Bytes Raw(int n) {
        Bytes b;
        for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(Pick(0, 255)));
        return b;
    }

  private:
    uint16_t Type() {
        static const uint16_t types[] = {300, 301, 302, 303, 311, 314, 320, 325, 686, 999};
        return types[Pick(0, 9)];
    }
    // Mostly plain text, sometimes any byte, sometimes short.
    std::string Text(int max) {
        std::string s;
        int n = Pick(0, max);
        bool wild = Chance(5);
        for (int i = 0; i < n; ++i) s += static_cast<char>(wild ? Pick(0, 255) : Pick(0x20, 0x7e));
        return s;
    }
    std::string Field(int max) { return Text(max); }

    void AddEntry(CatalogueBuilder& b, CatalogueBuilder::Rec r, CatalogueBuilder::Rec other,
                  bool odd) {
        CatalogueBuilder::Ent e;
        switch (Pick(0, 17)) {
            case 0:
                e = b.Exclusive(r, Pick(0, 4), other, static_cast<uint16_t>(Pick(1, 9)));
                break;
            case 1:
                e = b.ExclusiveRequired(r, Pick(0, 4));
                break;
            case 2:
                e = b.Text(r, Text(30));
                break;
            case 3:
                e = b.Option(r, other);
                break;
            case 4:
                e = b.Include(r, other, static_cast<uint16_t>(Pick(1, 9)));
                break;
            case 5:
                e = b.ValidSys(r, Field(7));
                break;
            case 6:
                e = b.InvalidSys(r, Field(7));
                break;
            case 7:
                e = b.Excludes(r, Field(7));
                break;
            case 8:
                e = b.MaxCount(r, static_cast<uint8_t>(Pick(0, 255)));
                break;
            case 9:
                e = b.Bays(r, static_cast<uint16_t>(Pick(0, 5)), Field(4), Field(4), Field(6),
                           Chance(2) ? Text(30) : "");
                break;
            case 10:
                e = b.NeedBay(r, 1, Field(4), Field(4), Field(6));
                break;
            case 11:
                e = b.Category(r);
                break;
            case 12:
                e = b.CatOnly(r);
                break;
            case 13:
                e = b.Help(r, Field(7));
                break;
            case 14:
                e = b.Slots(r, static_cast<uint16_t>(Pick(0, 5)), Pick(-5, 64),
                            static_cast<char>(Pick(0x20, 0x7e)), Field(6),
                            Chance(2) ? Text(30) : "");
                break;
            case 15:
                e = b.NeedSlot(r, 1, Pick(8, 32), 'S', Field(6));
                break;
            case 16: {
                static const uint16_t unrelocated[] = {5, 311, 316, 319, 323, 324, 327, 999};
                e = b.RawEntry(r, unrelocated[Pick(0, 7)], 1, Raw(Pick(0, 8)));
                break;
            }
            default:
                e = b.TextEntry(r, static_cast<uint16_t>(Pick(0, 99)), Text(20));
                break;
        }
        if (odd && Chance(8))
            b.SetQty(e, static_cast<uint16_t>(Pick(0, 70000 % 65536)));
        if (odd && Chance(8))
            b.EntryExtra(e, Raw(Pick(1, 4)));
    }

    std::mt19937 rng_;
};

// ZEMO_ROUNDTRIP_SCALE=N runs N times as many cases (by hand; CTest keeps the default).
uint32_t Scale() {
    const char* s = std::getenv("ZEMO_ROUNDTRIP_SCALE");
    return s && std::atoi(s) > 0 ? static_cast<uint32_t>(std::atoi(s)) : 1;
}

TEST(DumpCatalogue, GeneratedCataloguesRoundTrip) {
    for (uint32_t seed = 1; seed <= 150 * Scale(); ++seed) {
        Fixtures f(seed);
        bool odd = seed % 2 == 0;
        Bytes file = f.Make(odd);
        ASSERT_TRUE(Loads(file)) << "seed " << seed;
        ASSERT_TRUE(RoundTrips(file)) << "seed " << seed;
    }
}

// Changed bytes anywhere (header, pools, text blocks) that the loader still accepts.
TEST(DumpCatalogue, MutatedFilesThatLoadRoundTrip) {
    int accepted = 0;
    for (uint32_t seed = 1; seed <= 16 * Scale(); ++seed) {
        Fixtures f(seed * 7919);
        Bytes base = f.Make(seed % 3 == 0);
        for (int m = 0; m < 30; ++m) {
            Bytes file = base;
            for (int k = f.Pick(1, 3); k > 0; --k) {
                size_t at = static_cast<size_t>(f.Pick(0, static_cast<int>(file.size()) - 1));
                file[at] = static_cast<uint8_t>(f.Chance(2) ? f.Pick(0, 255)
                                                            : file[at] ^ (1 << f.Pick(0, 7)));
            }
            if (f.Chance(5)) {
                Bytes more = f.Raw(f.Pick(1, 8));
                file.insert(file.end(), more.begin(), more.end());
            }
            if (!Loads(file))
                continue;
            ++accepted;
            ASSERT_TRUE(RoundTrips(file)) << "seed " << seed << " mutation " << m;
        }
    }
    EXPECT_GT(accepted, 50);
}

// Files that the builder lays out come back in the authoring form; others in explicit layout.
TEST(DumpCatalogue, ChoosesTheAuthoringFormWhenItReproducesTheFile) {
    CatalogueBuilder b;
    auto sys = b.Record(0, 300, "D386", "Desktop 386");
    auto kbd = b.Record(5, 301, "KBD-US", "Keyboard");
    b.Include(sys, kbd, 2);
    b.Message(14, "Part &&&&&&& repeats");
    Bytes file = b.Build();
    std::string source;
    ASSERT_TRUE(RoundTrips(file, &source));
    EXPECT_EQ(source.find("layout"), std::string::npos) << source;
    EXPECT_NE(source.find("{include: kbd-us, qty: 2}"), std::string::npos) << source;
    EXPECT_NE(source.find("14: \"Part &&&&&&& repeats\""), std::string::npos) << source;

    const uint8_t junk[] = {0xde, 0xad};
    b.PoolTail(3, junk);
    Bytes odd = b.Build();
    ASSERT_TRUE(RoundTrips(odd, &source));
    EXPECT_NE(source.find("layout: explicit"), std::string::npos) << source;
    EXPECT_NE(source.find("tail: \"00002020202020202000000000dead\""), std::string::npos) << source;
}

// A link may lead into the middle of another pool, or to another pool's end record, and a record
// may be reached only by its own pool's walk; bytes after a link are kept.
TEST(DumpCatalogue, ExplicitLinksAndDeadBytes) {
    CatalogueBuilder b;
    auto a = b.Record(8, 301, "A", "a");
    auto c = b.Record(8, 301, "C", "c");
    b.Record(5, 301, "B", "b");
    b.EndWithLink(5, c);
    const uint8_t dead[] = {17, 0, 0x2d, 1, 0, 0};
    b.PoolTail(5, dead);
    b.Include(c, a);
    Bytes file = b.Build();
    ASSERT_TRUE(Loads(file));
    ASSERT_TRUE(RoundTrips(file));

    std::string source;
    ASSERT_TRUE(RoundTrips(file, &source));
    EXPECT_NE(source.find("link: {to: c, tail: \"11002d010000\"}"), std::string::npos) << source;

    // Pool 0 links to pool 1's end record; pool 1 holds a record after a link of its own.
    CatalogueImage image;
    image.records.push_back({});
    image.records[0].type = 301;
    image.records[0].descr = ImageRef::ToText(0);
    image.texts.push_back({Bytes(30, 'x')});
    image.blocks.push_back({{0}});
    image.pools.resize(2);
    image.pools[0].end.type = kRecLink;
    image.pools[0].end.link = ImageRef::ToTerminator(1);
    image.pools[1].records = {0};
    image.pools[1].tail = Bytes(13, 0);
    Bytes linked;
    std::string why;
    ASSERT_TRUE(WriteImage(image, linked, why)) << why;
    ASSERT_TRUE(Loads(linked));
    ASSERT_TRUE(RoundTrips(linked, &source));
    EXPECT_NE(source.find("id: end-of-pool-1"), std::string::npos) << source;
}

// A reference whose offset part is 65,536 or more is written as its stored value.
TEST(DumpCatalogue, StoredReferencesStayAsStored) {
    CatalogueBuilder b;
    b.Record(0, 300, "B", "b");
    auto a = b.Record(0, 300, "A", "a");
    b.SetDescrRef(a, 65536);
    Bytes file = b.Build();
    if (!Loads(file))
        GTEST_SKIP() << "the loader refuses offsets beyond 65,535";
    std::string source;
    ASSERT_TRUE(RoundTrips(file, &source));
    EXPECT_NE(source.find("descr: {stored: 65536}"), std::string::npos) << source;
}

TEST(DumpCatalogue, RefusesWhatTheLoaderRefuses) {
    const uint8_t junk[] = {1, 2, 3};
    std::string source, why;
    EXPECT_FALSE(DumpCatalogue(junk, source, why));
    EXPECT_NE(why.find("refuses"), std::string::npos);
}

TEST(DumpCatalogue, DemoCatalogueRoundTrips) {
    const char* bin = std::getenv("ZEMO_BINARY_DIR");
    if (!bin)
        GTEST_SKIP() << "ZEMO_BINARY_DIR is not set";
    std::optional<Bytes> file = ReadWholeFile(std::string(bin) + "/data/demo/zemow.cfg");
    if (!file)
        GTEST_SKIP() << "the demo catalogue is not built";
    std::string source;
    ASSERT_TRUE(RoundTrips(*file, &source));
    EXPECT_EQ(source.find("layout"), std::string::npos);
}

}  // namespace
}  // namespace zemo
