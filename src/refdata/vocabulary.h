#pragma once
// The catalogue's vocabulary: every record type, entry type and text group of the systems
// configuration file with what it means, in one table each. The loader, the engine and the
// catalogue tools ask these tables; none of them tests a bare type number of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "refdata/catalogue.h"

namespace zemo {

enum class RecType : uint16_t {
    RT_SYSTEM = 300,
    RT_CAT2 = 301,
    RT_CAT3 = 302,
    RT_CAT4 = 303,
    RT_CAT6 = 311,
    RT_SOFTWARE = 314,
    RT_GROUP = 320,
    RT_SYSGROUP = 325,
};

enum class EntType : uint16_t {
    ET_EXCL0 = 0,
    ET_EXCL4 = 4,
    ET_EXCLREQ0 = 10,
    ET_EXCLREQ4 = 14,
    ET_TEXT = 308,
    ET_OPTION = 309,
    ET_INCLUDE = 310,
    ET_VALIDSYS = 312,
    ET_INVALIDSYS = 313,
    ET_EXCLUDES = 315,
    ET_MAXCOUNT = 316,
    ET_BAYS = 317,
    ET_NEEDBAY = 318,
    ET_CATEGORY = 321,
    ET_CATONLY = 322,
    ET_HELP = 323,
    ET_SLOTS = 328,
    ET_NEEDSLOT = 329,
};

inline constexpr uint16_t Code(RecType t) {
    return static_cast<uint16_t>(t);
}
inline constexpr uint16_t Code(EntType t) {
    return static_cast<uint16_t>(t);
}

// --- record types ---------------------------------------------------------------------------

struct RecordTypeInfo {
    uint16_t code;
    std::string_view name;      // the word of the catalogue source ("system", "cat2", ...)
    int pool;                   // the pool its records are listed from
    int titleHeading;           // heading of its selection list's title, or -1 (no button lists it)
    bool oncePerConfiguration;  // at most one choice of it in a configuration (its button is
                                // disabled while one is there)
    bool staysOpen;             // its selection list stays open for further choices
};

inline constexpr std::array<RecordTypeInfo, 8> kRecordTypes = {{
    {300, "system", 0, 170, false, false},
    {301, "cat2", 5, 171, true, false},
    {302, "cat3", 1, 172, true, false},
    {303, "cat4", 2, 173, false, true},
    {314, "software", 4, 175, false, true},
    {311, "cat6", 6, 174, false, false},
    {320, "group", 7, -1, false, false},
    {325, "sysgroup", 7, -1, false, false},
}};

// The record type's row, or null for a type the engine does not know.
const RecordTypeInfo* FindRecordType(uint16_t type);
std::optional<uint16_t> RecordTypeByName(std::string_view name);
std::string_view RecordTypeName(uint16_t type);  // empty when the type has no name

// The pool that lists a category's records, or -1 for a type no button lists.
int PoolOfCategory(uint16_t recType);
// The heading number of a category's selection list title (170 + k), or -1.
int CategoryTitleHeading(uint16_t recType);

// --- text groups ----------------------------------------------------------------------------

// A group of numbered texts in pool 7: the records of that type hold its texts, one entry a
// text (number, then characters). The catalogue builder writes each group as one record with
// this part number and description; the dump recognises them to write them back as texts.
struct TextGroupInfo {
    uint16_t group;
    std::string_view name;  // the word of the catalogue source
    std::string_view part;
    std::string_view descr;
};

inline constexpr std::array<TextGroupInfo, 5> kTextGroups = {{
    {686, "messages", "$MSG", "Messages"},
    {687, "menus", "$MENU", "Menu texts"},
    {688, "headings", "$HEAD", "Headings"},
    {689, "buttons", "$BUTTON", "Button texts"},
    {690, "program", "$PROG", "Program texts"},  // common/programtexts.h: each has a default
}};

const TextGroupInfo* FindTextGroup(uint16_t type);
inline bool IsTextGroup(uint16_t type) {
    return FindTextGroup(type) != nullptr;
}
std::optional<uint16_t> TextGroupByName(std::string_view name);
std::string_view TextGroupName(uint16_t group);

// --- entry types ----------------------------------------------------------------------------

// What an entry type is to the engine and to the catalogue source.
enum class EntryKind : uint8_t {
    Excl,        // excl0 .. excl4: types 0 .. 4
    ExclReq,     // exclreq0 .. exclreq4: types 10 .. 14
    Text,        // 308
    Option,      // 309
    Include,     // 310
    ValidSys,    // 312
    InvalidSys,  // 313
    Excludes,    // 315
    MaxCount,    // 316
    Bays,        // 317
    NeedBay,     // 318
    Category,    // 321
    CatOnly,     // 322
    Help,        // 323
    Slots,       // 328
    NeedSlot,    // 329
};

// Where a stored reference of an entry type lies in the entry, and what it designates.
struct EntryRefSite {
    BlockKind kind = BlockKind::Pool;
    size_t offset = 0;           // 0: the type holds no reference and is left as stored
    bool zeroMeansNone = false;  // the stored value 0 means "no reference" and stays 0
    explicit operator bool() const { return offset != 0; }
};

struct EntryTypeInfo {
    uint16_t code;
    EntryKind kind;
    std::string_view key;  // the word of the catalogue source
    EntryRefSite ref;
    // The entry names a record whose units it counts: the engine's walk enters the record, and
    // Qty is also how many units of it come per unit of the owner (one digit, 1 .. 9).
    bool countsUnits;
    size_t fields;  // payload bytes that the type's named fields take
};

namespace vocab_detail {
inline constexpr EntryRefSite kRecordRef{BlockKind::Pool, ent::Payload, false};
inline constexpr EntryRefSite kTextRef{BlockKind::Text, ent::Payload, false};
inline constexpr EntryRefSite kLabelRef{BlockKind::Text, ent::ResLabel, true};
inline constexpr EntryRefSite kNoRef{};
}  // namespace vocab_detail

inline constexpr std::array<EntryTypeInfo, 24> kEntryTypes = {{
    {0, EntryKind::Excl, "excl0", vocab_detail::kRecordRef, true, 4},
    {1, EntryKind::Excl, "excl1", vocab_detail::kRecordRef, true, 4},
    {2, EntryKind::Excl, "excl2", vocab_detail::kRecordRef, true, 4},
    {3, EntryKind::Excl, "excl3", vocab_detail::kRecordRef, true, 4},
    {4, EntryKind::Excl, "excl4", vocab_detail::kRecordRef, true, 4},
    {10, EntryKind::ExclReq, "exclreq0", vocab_detail::kNoRef, false, 0},
    {11, EntryKind::ExclReq, "exclreq1", vocab_detail::kNoRef, false, 0},
    {12, EntryKind::ExclReq, "exclreq2", vocab_detail::kNoRef, false, 0},
    {13, EntryKind::ExclReq, "exclreq3", vocab_detail::kNoRef, false, 0},
    {14, EntryKind::ExclReq, "exclreq4", vocab_detail::kNoRef, false, 0},
    {308, EntryKind::Text, "text", vocab_detail::kTextRef, false, 4},
    {309, EntryKind::Option, "option", vocab_detail::kRecordRef, true, 4},
    {310, EntryKind::Include, "include", vocab_detail::kRecordRef, true, 4},
    {312, EntryKind::ValidSys, "validsys", vocab_detail::kNoRef, false, 7},
    {313, EntryKind::InvalidSys, "invalidsys", vocab_detail::kNoRef, false, 7},
    {315, EntryKind::Excludes, "excludes", vocab_detail::kNoRef, false, 7},
    {316, EntryKind::MaxCount, "maxcount", vocab_detail::kNoRef, false, 1},
    {317, EntryKind::Bays, "bays", vocab_detail::kLabelRef, false, 22},
    {318, EntryKind::NeedBay, "needbay", vocab_detail::kNoRef, false, 22},
    {321, EntryKind::Category, "category", vocab_detail::kNoRef, false, 0},
    {322, EntryKind::CatOnly, "catonly", vocab_detail::kNoRef, false, 0},
    {323, EntryKind::Help, "help", vocab_detail::kNoRef, false, 7},
    {328, EntryKind::Slots, "slots", vocab_detail::kLabelRef, false, 22},
    {329, EntryKind::NeedSlot, "needslot", vocab_detail::kNoRef, false, 22},
}};

namespace vocab_detail {
inline constexpr uint16_t kEntryCodes = 330;  // every known entry type is below this
// Row of each entry type in kEntryTypes, -1 for a type the table does not hold. The loader asks
// for every entry of the file, so the look-up is one index.
inline constexpr std::array<int8_t, kEntryCodes> kEntryRow = [] {
    std::array<int8_t, kEntryCodes> rows{};
    rows.fill(-1);
    for (size_t i = 0; i < kEntryTypes.size(); ++i)
        rows[kEntryTypes[i].code] = static_cast<int8_t>(i);
    return rows;
}();
// The reference site of each entry type packed in a byte (offset, 0 for none, in the low six
// bits; 0x40 a text reference; 0x80 zero means none), for the walks over every entry: one
// byte-sized load per entry.
inline constexpr uint8_t kRefText = 0x40, kRefZeroMeansNone = 0x80, kRefOffset = 0x3F;
inline constexpr std::array<uint8_t, kEntryCodes> kEntryRefSites = [] {
    std::array<uint8_t, kEntryCodes> sites{};
    for (const EntryTypeInfo& t : kEntryTypes) {
        sites[t.code] =
            static_cast<uint8_t>(t.ref.offset | (t.ref.kind == BlockKind::Text ? kRefText : 0) |
                                 (t.ref.zeroMeansNone ? kRefZeroMeansNone : 0));
    }
    return sites;
}();
static_assert(ent::ResLabel <= kRefOffset, "every reference site fits the packed byte");
}  // namespace vocab_detail

// The entry type's row, or null for a type the engine does not know (and ignores).
inline const EntryTypeInfo* FindEntryType(uint16_t type) {
    if (type >= vocab_detail::kEntryCodes || vocab_detail::kEntryRow[type] < 0)
        return nullptr;
    return &kEntryTypes[static_cast<size_t>(vocab_detail::kEntryRow[type])];
}
inline bool EngineKnowsEntryType(uint16_t type) {
    return FindEntryType(type) != nullptr;
}
// The stored reference of an entry type (none for a type without one).
inline EntryRefSite EntryReference(uint16_t type) {
    if (type >= vocab_detail::kEntryCodes)
        return {};
    const uint8_t site = vocab_detail::kEntryRefSites[type];
    return {(site & vocab_detail::kRefText) ? BlockKind::Text : BlockKind::Pool,
            static_cast<size_t>(site & vocab_detail::kRefOffset),
            (site & vocab_detail::kRefZeroMeansNone) != 0};
}
// Whether the entry names a record whose units it counts (exclusive options, options, includes).
inline bool CountsUnits(uint16_t type) {
    const EntryTypeInfo* info = FindEntryType(type);
    return info && info->countsUnits;
}
inline std::optional<EntryKind> KindOf(uint16_t type) {
    const EntryTypeInfo* info = FindEntryType(type);
    return info ? std::optional<EntryKind>(info->kind) : std::nullopt;
}

// The type a source key names ("excl2" gives Excl with type 2), or null.
const EntryTypeInfo* EntryTypeByKey(std::string_view key);

}  // namespace zemo
