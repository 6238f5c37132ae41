#pragma once
// A catalogue source as it is read (publisher/sourcereader.h) and before it is assembled into
// a file (publisher/sourceassembler.h): the records with their entries and references as the
// source names them, the pools' ends, the numbered texts, and for the explicit layout the parts
// of the image that the source gives byte for byte. Every part keeps its place in the source,
// for the diagnostics.

#include <yaml-cpp/yaml.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "publisher/image.h"

namespace zemo {

// A reference as the source gives it.
struct SrcRef {
    // Stored: the 4 bytes as given, for references that designate no record or piece.
    enum class Kind : uint8_t { None, Record, InlineText, Id, Stored };
    Kind kind = Kind::None;
    uint32_t stored = 0;
    std::string id;  // Record, Id
    Bytes text;      // InlineText
    YAML::Mark mark;
};

struct SrcEntry {
    uint16_t type = 0;
    uint16_t qty = 1;
    Bytes payload;
    bool typeFromOwner = false;  // a numbered text without its own type
    SrcRef ref;
};

struct SrcRecord {
    int pool = 0;
    std::string id;
    uint16_t type = 0;
    std::array<uint8_t, 7> part{};
    SrcRef descr;
    std::vector<SrcEntry> entries;
    Bytes extra;
    YAML::Mark mark;
};

struct SrcTerminator {
    ImageTerminator end;
    Bytes tail;
    std::string linkId;
    std::optional<uint32_t> linkStored;
    YAML::Mark mark;
};

struct SrcText {
    uint16_t group;
    uint16_t number;
    std::string text;
    YAML::Mark mark;
};

struct CatalogueSource {
    bool explicitLayout = false;
    uint16_t release = 702;
    int highestPool = -1;
    std::map<std::string, int> recordIds;
    std::map<std::string, int> textIds;
    std::map<std::string, int> terminatorIds;
    std::vector<SrcRecord> records;
    std::map<int, SrcTerminator> terminators;
    std::vector<SrcText> numbered;
    // Explicit layout: the text blocks, size tails and trailing bytes as read; the pools and
    // records are filled in by the assembly.
    CatalogueImage image;
    // Where the assembly placed the records of the source.
    ImageLayout layout;
};

// The source line (from 1) of a place, 0 when it has none.
inline int LineOf(const YAML::Mark& m) {
    return m.line >= 0 ? m.line + 1 : 0;
}

inline std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace zemo
