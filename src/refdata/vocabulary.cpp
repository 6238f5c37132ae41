/*
 * Answers questions about record types, text groups and entry types by searching the constant
 * tables, by code or by source word. Every look-up goes through Row, and the functions that return
 * a single field turn a missing row into an empty value or -1.
 */
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

// The row of a table whose `field` equals `value`, or null.
template <class Table, class Field, class Value>
auto Row(const Table& table, Field field, const Value& value) -> decltype(&table[0]) {
    for (const auto& row : table) {
        if (row.*field == value)
            return &row;
    }
    return nullptr;
}

}  // namespace

const RecordTypeInfo* FindRecordType(uint16_t type) {
    return Row(kRecordTypes, &RecordTypeInfo::code, type);
}

std::optional<uint16_t> RecordTypeByName(std::string_view name) {
    const RecordTypeInfo* info = Row(kRecordTypes, &RecordTypeInfo::name, name);
    return info ? std::optional<uint16_t>(info->code) : std::nullopt;
}

std::string_view RecordTypeName(uint16_t type) {
    const RecordTypeInfo* info = FindRecordType(type);
    return info ? info->name : std::string_view{};
}

int PoolOfCategory(uint16_t recType) {
    const RecordTypeInfo* info = FindRecordType(recType);
    return info ? info->pool : -1;
}

// Type 311 gives 174 and type 314 gives 175. A result of -1 can mean an unknown type or a known
// one without a title, such as 320.
int CategoryTitleHeading(uint16_t recType) {
    const RecordTypeInfo* info = FindRecordType(recType);
    return info ? info->titleHeading : -1;
}

const TextGroupInfo* FindTextGroup(uint16_t type) {
    return Row(kTextGroups, &TextGroupInfo::group, type);
}

std::optional<uint16_t> TextGroupByName(std::string_view name) {
    const TextGroupInfo* info = Row(kTextGroups, &TextGroupInfo::name, name);
    return info ? std::optional<uint16_t>(info->group) : std::nullopt;
}

std::string_view TextGroupName(uint16_t group) {
    const TextGroupInfo* info = FindTextGroup(group);
    return info ? info->name : std::string_view{};
}

const EntryTypeInfo* EntryTypeByKey(std::string_view key) {
    return Row(kEntryTypes, &EntryTypeInfo::key, key);
}

}  // namespace zemo
