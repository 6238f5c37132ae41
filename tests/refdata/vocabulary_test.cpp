#include "refdata/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zemo {
namespace {

// The tables are the one place the loader, the engine and the tools learn the types from; a
// slip in a row would show up far away, so the rows are checked against each other here.
TEST(Vocabulary, EntryTypesAreConsistent) {
    std::set<uint16_t> codes;
    std::set<std::string_view> keys;
    for (const EntryTypeInfo& t : kEntryTypes) {
        SCOPED_TRACE(std::string(t.key));
        EXPECT_TRUE(codes.insert(t.code).second);
        EXPECT_TRUE(keys.insert(t.key).second);
        EXPECT_EQ(FindEntryType(t.code), &t);
        EXPECT_EQ(EntryTypeByKey(t.key), &t);
        // The stored reference lies within the fields the type's payload names.
        if (t.ref) {
            EXPECT_LE(t.ref.offset + 4, ent::Payload + t.fields);
        }
        // Exactly the types that name a record count its units.
        EXPECT_EQ(t.countsUnits, t.ref && t.ref.kind == BlockKind::Pool);
        // The loader's packed site says what the row says.
        const EntryRefSite site = EntryReference(t.code);
        EXPECT_EQ(site.offset, t.ref.offset);
        if (t.ref) {
            EXPECT_EQ(site.kind, t.ref.kind);
            EXPECT_EQ(site.zeroMeansNone, t.ref.zeroMeansNone);
        }
    }
}

TEST(Vocabulary, UnknownTypesHaveNoRow) {
    for (uint16_t type : {5, 9, 15, 307, 311, 319, 324, 330, 686, 0xFFFD}) {
        EXPECT_EQ(FindEntryType(type), nullptr) << type;
        EXPECT_FALSE(EntryReference(type)) << type;
    }
    EXPECT_EQ(FindRecordType(304), nullptr);
    EXPECT_EQ(EntryTypeByKey("ntext"), nullptr);
}

TEST(Vocabulary, CategoriesHaveTheirOwnPoolAndTitle) {
    std::set<int> pools, titles;
    for (const RecordTypeInfo& t : kRecordTypes) {
        SCOPED_TRACE(std::string(t.name));
        EXPECT_EQ(RecordTypeByName(t.name), t.code);
        EXPECT_EQ(RecordTypeName(t.code), t.name);
        if (t.titleHeading < 0)
            continue;  // groups and system groups: no button lists them
        EXPECT_TRUE(pools.insert(t.pool).second);
        EXPECT_TRUE(titles.insert(t.titleHeading).second);
        EXPECT_FALSE(t.oncePerConfiguration && t.staysOpen);
    }
}

}  // namespace
}  // namespace zemo
