#pragma once
// The words of the catalogue source: names of record types, of entry kinds and of the text
// groups, shared by the compiler and the dump so that both speak the same language.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zemo {

// "system" .. "sysgroup" for the record types the engine knows.
std::optional<uint16_t> RecordTypeByName(std::string_view name);
std::string_view RecordTypeName(uint16_t type);  // empty when the type has no name

// Text groups of pool 7: "messages" 686, "menus" 687, "headings" 688, "buttons" 689.
std::optional<uint16_t> TextGroupByName(std::string_view name);
std::string_view TextGroupName(uint16_t group);

// The record that holds a text group's texts in the automatic layout: its part number and
// description. The dump recognises these records to write them back as plain text groups.
struct GroupRecord {
    uint16_t group;
    const char* part;
    const char* descr;
};
inline constexpr GroupRecord kGroupRecords[] = {
    {686, "$MSG", "Messages"},
    {687, "$MENU", "Menu texts"},
    {688, "$HEAD", "Headings"},
    {689, "$BUTTON", "Button texts"},
};

// Entry kinds whose key fixes the entry type.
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

struct EntryKindInfo {
    EntryKind kind;
    uint16_t type;
};

// The kind a source key names ("excl2" gives Excl with type 2), or nullopt.
std::optional<EntryKindInfo> EntryKindByKey(std::string_view key);
// The source key of an entry type, or empty when the type has no kind.
std::string_view EntryKeyOf(uint16_t type);

// Entry types that the engine acts on (others are ignored by it).
bool EngineKnowsEntryType(uint16_t type);

}  // namespace zemo
