/*
 * Translates between the words of the catalogue source and their numeric codes, in both
 * directions. Each vocabulary is one constant table that is searched from the top, by word or by
 * code, so the two directions cannot drift apart. Words must match exactly, including case. An
 * unknown word gives nullopt and an unknown code an empty string.
 */
#include "publisher/vocabulary.h"

#include <array>

namespace zemo {
namespace {

struct Named {
    std::string_view name;
    uint16_t code;
};

// The array size must equal the number of rows: with too few rows the rest would be filled with an
// empty name and code 0, and ByName would then accept an empty word.
constexpr std::array<Named, 8> kRecordTypes = {{
    {"system", 300},
    {"cat2", 301},
    {"cat3", 302},
    {"cat4", 303},
    {"software", 314},
    {"cat6", 311},
    {"group", 320},
    {"sysgroup", 325},
}};

constexpr std::array<Named, 4> kTextGroups = {{
    {"messages", 686},
    {"menus", 687},
    {"headings", 688},
    {"buttons", 689},
}};

struct KindKey {
    std::string_view key;
    EntryKind kind;
    uint16_t type;
};

// Keys and types are both unique, which lets a type lead back to the key it came from. A row added
// here also makes EngineKnowsEntryType true for its type.
constexpr std::array<KindKey, 24> kKinds = {{
    {"excl0", EntryKind::Excl, 0},
    {"excl1", EntryKind::Excl, 1},
    {"excl2", EntryKind::Excl, 2},
    {"excl3", EntryKind::Excl, 3},
    {"excl4", EntryKind::Excl, 4},
    {"exclreq0", EntryKind::ExclReq, 10},
    {"exclreq1", EntryKind::ExclReq, 11},
    {"exclreq2", EntryKind::ExclReq, 12},
    {"exclreq3", EntryKind::ExclReq, 13},
    {"exclreq4", EntryKind::ExclReq, 14},
    {"text", EntryKind::Text, 308},
    {"option", EntryKind::Option, 309},
    {"include", EntryKind::Include, 310},
    {"validsys", EntryKind::ValidSys, 312},
    {"invalidsys", EntryKind::InvalidSys, 313},
    {"excludes", EntryKind::Excludes, 315},
    {"maxcount", EntryKind::MaxCount, 316},
    {"bays", EntryKind::Bays, 317},
    {"needbay", EntryKind::NeedBay, 318},
    {"category", EntryKind::Category, 321},
    {"catonly", EntryKind::CatOnly, 322},
    {"help", EntryKind::Help, 323},
    {"slots", EntryKind::Slots, 328},
    {"needslot", EntryKind::NeedSlot, 329},
}};

// The result is optional rather than 0 for "not found", so no code has to be reserved.
template <size_t N>
std::optional<uint16_t> ByName(const std::array<Named, N>& table, std::string_view name) {
    for (const Named& n : table) {
        if (n.name == name)
            return n.code;
    }
    return std::nullopt;
}

template <size_t N>
std::string_view NameOf(const std::array<Named, N>& table, uint16_t code) {
    for (const Named& n : table) {
        if (n.code == code)
            return n.name;
    }
    return {};
}

}  // namespace

std::optional<uint16_t> RecordTypeByName(std::string_view name) {
    return ByName(kRecordTypes, name);
}
std::string_view RecordTypeName(uint16_t type) {
    return NameOf(kRecordTypes, type);
}

std::optional<uint16_t> TextGroupByName(std::string_view name) {
    return ByName(kTextGroups, name);
}
std::string_view TextGroupName(uint16_t group) {
    return NameOf(kTextGroups, group);
}

// The kind alone does not fix the type: "exclreq3" gives ExclReq with type 13, while "exclreq0"
// gives the same kind with type 10.
std::optional<EntryKindInfo> EntryKindByKey(std::string_view key) {
    for (const KindKey& k : kKinds) {
        if (k.key == key)
            return EntryKindInfo{k.kind, k.type};
    }
    return std::nullopt;
}

std::string_view EntryKeyOf(uint16_t type) {
    for (const KindKey& k : kKinds) {
        if (k.type == type)
            return k.key;
    }
    return {};
}

// Type 0 is known, through "excl0"; type 5 has no row, so its key is empty and the answer is
// false.
bool EngineKnowsEntryType(uint16_t type) {
    return !EntryKeyOf(type).empty();
}

}  // namespace zemo
