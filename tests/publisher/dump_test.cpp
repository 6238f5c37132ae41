#include "publisher/dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/builder.h"
#include "publisher/random_catalogues.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"
#include "support/odd_catalogue_builder.h"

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

TEST(DumpCatalogue, GeneratedCataloguesRoundTrip) {
    for (uint32_t seed = 1; seed <= 100 * Scale(); ++seed) {
        RandomCatalogues f(seed);
        bool odd = seed % 2 == 0;
        Bytes file = f.Make(odd);
        ASSERT_TRUE(Loads(file)) << "seed " << seed;
        ASSERT_TRUE(RoundTrips(file)) << "seed " << seed;
    }
}

// Changed bytes anywhere (header, pools, text blocks) that the loader still accepts.
TEST(DumpCatalogue, MutatedFilesThatLoadRoundTrip) {
    int accepted = 0;
    for (uint32_t seed = 1; seed <= 10 * Scale(); ++seed) {
        RandomCatalogues f(seed * 7919);
        Bytes base = f.Make(seed % 3 == 0);
        for (int m = 0; m < 20; ++m) {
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
    EXPECT_GT(accepted, 40);
}

// Files that the builder lays out come back in the authoring form; others in explicit layout.
TEST(DumpCatalogue, ChoosesTheAuthoringFormWhenItReproducesTheFile) {
    OddCatalogueBuilder b;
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
    b.Program(ProgramText::ExplanationCaption, "Warum abgelehnt?");
    ASSERT_TRUE(RoundTrips(b.Build(), &source));
    EXPECT_NE(source.find("program:\n    1002: \"Warum abgelehnt?\""), std::string::npos) << source;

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
    OddCatalogueBuilder b;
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

// A reference whose offset part is 65,536 or more would wrap to another place: the loader
// refuses the file, and so does dump, saying why.
TEST(DumpCatalogue, ReferencesPastABlockAreRefusedNotWrapped) {
    OddCatalogueBuilder b;
    b.Record(0, 300, "B", "b");
    auto a = b.Record(0, 300, "A", "a");
    b.SetDescrRef(a, 65536);
    Bytes file = b.Build();
    EXPECT_FALSE(Loads(file));
    std::string source, why;
    EXPECT_FALSE(DumpCatalogue(file, source, why));
    EXPECT_NE(why.find("the loader refuses"), std::string::npos) << why;
}

// A header alone: no pool, no text block, sizes after the zeros, bytes after the header.
TEST(DumpCatalogue, HeaderOnlyFileRoundTrips) {
    CatalogueImage image;
    image.poolSizeTail = {5, 0, 7};
    image.headSizeTail = std::vector<uint32_t>(29, 0xFFFFFFFF);
    image.trailing = {1, 2, 3};
    Bytes file;
    std::string why;
    ASSERT_TRUE(WriteImage(image, file, why)) << why;
    ASSERT_TRUE(Loads(file));
    ASSERT_TRUE(RoundTrips(file));
}

// Ids made from part numbers read back as the same ids, whatever YAML makes of the words.
TEST(DumpCatalogue, GeneratedIdsReadBack) {
    CatalogueBuilder b;
    auto owner = b.Record(0, 300, "OWNER", "owner");
    for (const char* part : {"NULL", "null", "~", "386", "A B", "", "true", "-", "#1", "a:b"})
        b.Include(owner, b.Record(3, 302, part, part));
    Bytes file = b.Build();
    std::string source;
    ASSERT_TRUE(RoundTrips(file, &source));
    EXPECT_EQ(source.find("layout"), std::string::npos) << source;
}

TEST(DumpCatalogue, RefusesWhatTheLoaderRefuses) {
    const uint8_t junk[] = {1, 2, 3};
    std::string source, why;
    EXPECT_FALSE(DumpCatalogue(junk, source, why));
    EXPECT_NE(why.find("refuses"), std::string::npos);
}

}  // namespace
}  // namespace zemo
