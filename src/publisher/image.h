#pragma once
// A systems configuration file in explicit layout: every pool as its walk of records, the record
// or link that ends the walk and the bytes after it; every text block as a row of byte pieces.
// References stay symbolic (a record or a text piece) until the image is written, so the same
// image describes a file exactly and can still be edited. The catalogue builder lays out into
// this form, the catalogue tools read a file back into it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace zemo {

// A stored 4-byte reference: a fixed value, or the place of a record or a text piece that is
// known only once the image is laid out.
struct ImageRef {
    // Terminator: the end or link record of a pool (a link may lead to one).
    enum class Kind : uint8_t { Raw, Record, Text, Terminator };
    Kind kind = Kind::Raw;
    uint32_t raw = 0;  // Raw: the stored value
    int index = -1;    // Record: into CatalogueImage::records; Text: into texts; Terminator: pool

    static ImageRef Value(uint32_t v) { return {Kind::Raw, v, -1}; }
    static ImageRef ToRecord(int i) { return {Kind::Record, 0, i}; }
    static ImageRef ToText(int i) { return {Kind::Text, 0, i}; }
    static ImageRef ToTerminator(int pool) { return {Kind::Terminator, 0, pool}; }
    bool operator==(const ImageRef&) const = default;
};

struct ImageEntry {
    uint16_t type = 0;
    uint16_t qty = 1;
    // The bytes from offset 6 to the end of the entry (EntLen = 6 + payload size).
    Bytes payload;
    // Written over the payload at the type's reference site when not Raw (the site must lie in
    // the payload). A Raw ref leaves the payload bytes as they are.
    ImageRef ref;
};

struct ImageRecord {
    uint16_t type = 0;
    std::array<uint8_t, 7> part{};
    ImageRef descr;
    std::vector<ImageEntry> entries;
    Bytes extra;  // bytes after the last entry (RecLen = 17 + entries + extra)
};

// The record that ends a pool's sequential walk. An end record (0xFFFE or 0xFFFF) is its RecLen
// and type only; a link record also holds EntryCount, PartNum and the reference at offset 13.
struct ImageTerminator {
    uint16_t recLen = 17;
    uint16_t type = 0xFFFE;
    uint16_t count = 0;             // link only
    std::array<uint8_t, 7> part{};  // link only
    ImageRef link;                  // link only
    bool isLink() const { return type == 0xFFFD; }
};

struct ImagePool {
    std::vector<int> records;  // indices into CatalogueImage::records, in walk order
    ImageTerminator end;
    Bytes tail;  // bytes after the terminator: after offset 4 of an end record, 17 of a link
    // When set, the pool is exactly these bytes and the fields above are not used (for files
    // that are deliberately not well framed).
    std::optional<Bytes> raw;
};

// One piece of a text block; references designate the first byte of a piece.
struct ImageText {
    Bytes bytes;
};

struct ImageTextBlock {
    std::vector<int> texts;  // indices into CatalogueImage::texts, in block order
};

struct CatalogueImage {
    std::array<uint8_t, 5> version{'V', '7', '.', '0', '2'};
    uint16_t release = 702;
    std::vector<ImageRecord> records;
    std::vector<ImageText> texts;
    std::vector<ImagePool> pools;        // pools 0 .. n-1
    std::vector<ImageTextBlock> blocks;  // text blocks 0 .. m-1
    // Header sizes after the zero that ends each list (the loader ignores them).
    std::vector<uint32_t> poolSizeTail;
    std::vector<uint32_t> headSizeTail;
    Bytes trailing;  // bytes after the last text block
};

// Where a record or a text piece landed.
struct ImagePlace {
    int block = -1;
    uint32_t offset = 0;
    bool placed() const { return block >= 0; }
    uint32_t Stored() const { return static_cast<uint32_t>(block) * 100000u + offset; }
};

struct ImageLayout {
    std::vector<ImagePlace> records;
    std::vector<ImagePlace> texts;
    std::vector<ImagePlace> terminators;  // per pool (unplaced for a raw pool)
    std::vector<size_t> poolStart;        // file offset of each pool
    std::vector<size_t> blockStart;       // file offset of each text block
};

// The bytes a record takes: its 17 bytes of header, its entries and its extra bytes.
size_t RecordBytes(const ImageRecord& r);
// What the builder writes after an end record's type: 13 bytes, a blank part number between
// zeros. Pools that end so need no word about their end in the source.
Bytes DefaultEndTail();
// A fixed-width field: the text cut or padded with blanks to `width` bytes.
Bytes Padded(std::string_view text, size_t width);
// A part number field: 7 characters, blank padded.
std::array<uint8_t, 7> PartField(std::string_view part);

// Writes the image. Fails (false, with a reason) when a reference names a record or text that
// no pool or block holds, a reference site lies outside its entry, a record or piece is placed
// twice, or a list of sizes does not fit the header.
[[nodiscard]] bool WriteImage(const CatalogueImage& image, Bytes& out, std::string& error,
                              ImageLayout* layout = nullptr);

}  // namespace zemo
