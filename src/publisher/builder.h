#pragma once
// Builds a complete systems configuration file in code: records in pools, their attribute
// entries, the numbered texts, with the layout (pool order, text blocks, link records when a pool
// would pass 65,535 bytes) made automatically. Tests build their catalogue fixtures with it and
// the catalogue compiler builds from it.
//
//     CatalogueBuilder b;
//     auto sys = b.Record(0, 300, "D386", "Desktop 386");
//     b.Slots(sys, 3, 16, 'F', "I");
//     auto kbd = b.Record(5, 301, "KBD-US", "Keyboard, US");
//     b.Include(sys, kbd, 2);
//     b.Message(14, "Part &&&&&&& repeats");
//     Bytes file = b.Build();          // empty when the fixture is impossible; see error()
//
// Texts are taken as the bytes the file stores: record texts (descriptions, text lines, labels)
// in the text blocks' code page 437, numbered texts in the window character set. Fixed-width
// fields are padded with blanks; a longer text is an error reported by Build.
//
// Entries of any type (RawEntry) and bytes after a record's entries (RecordExtra) are stored as
// given; after Build, Place tells where a record landed. What the builder holds is open to read
// (draft()), so that the tests' own builders can bend a copy into the odd files that loader tests
// need and lay it out through LayOutDraft.
//
// Layout: pools 0 .. max(7, highest pool used) are written, an empty one as an end record only.
// Records keep the order in which they were added to their pool. A pool that would pass its limit
// continues through a link record in the next spare pool after them. Pool 7 holds, after its own
// records, one record per text group (type 686 .. 690, part number "$MSG", "$MENU", "$HEAD",
// "$BUTTON", "$PROG") whose entries hold the texts in the order they were given. Texts of records
// go into text blocks 0, 1, ... in 30-character pieces in pool and record order; equal texts share
// one piece.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "common/programtexts.h"
#include "publisher/image.h"

namespace zemo {

// What a builder holds before it is laid out: the records in the order given, each with its pool
// and the texts that its description and entries point to, and the numbered texts.
struct CatalogueDraft {
    struct Entry {
        ImageEntry entry;
        bool hasText = false;  // 308 text or slot/bay label, placed in a text block
        std::string text;
        int target = -1;  // referenced record
    };
    struct Record {
        int pool = 0;
        ImageRecord record;
        // The description, placed in a text block; none: record.descr is stored as it is.
        std::optional<std::string> descr;
        std::vector<Entry> entries;
    };
    struct NumberedText {
        uint16_t group;
        uint16_t number;
        std::string text;
    };
    uint16_t release = 702;
    std::vector<Record> records;  // a record's index is its index in the image
    std::vector<NumberedText> numbered;
    int minPools = 8;
};

// The most bytes the layout puts into one pool and one text block: the file's own limits unless
// smaller ones are given (the same layout then links pools and fills text blocks on a small
// fixture).
struct LayoutLimits {
    size_t pool = 0xFFFF;
    size_t textBlock = 0xFFFF;
};

// Lays a draft out as described above. Fails (false, with a reason) when the records or texts
// do not fit into 30 pools or text blocks, or a record or numbered text is too long for a pool.
[[nodiscard]] bool LayOutDraft(const CatalogueDraft& draft, const LayoutLimits& limits,
                               CatalogueImage& image, std::string& error);

class CatalogueBuilder {
  public:
    struct Rec {
        int index = -1;
        bool operator==(const Rec&) const = default;
    };
    struct Ent {
        int record = -1;
        int index = -1;
    };

    // Release number of the header (default 702).
    void Release(uint16_t release) { draft_.release = release; }

    // A record appended to `pool` (0 .. 29).
    Rec Record(int pool, uint16_t type, std::string_view part, std::string_view descr);

    // Attribute entries, appended to the record's entries; quantity 1 unless given.
    Ent Exclusive(Rec owner, int group, Rec member, uint16_t qty = 1);  // 0 .. 4
    Ent ExclusiveRequired(Rec owner, int group);                        // 10 .. 14
    Ent Text(Rec owner, std::string_view text);                         // 308
    Ent Option(Rec owner, Rec part, uint16_t qty = 1);                  // 309
    Ent Include(Rec owner, Rec part, uint16_t qty = 1);                 // 310
    Ent ValidSys(Rec owner, std::string_view pattern);                  // 312
    Ent InvalidSys(Rec owner, std::string_view pattern);                // 313
    Ent Excludes(Rec owner, std::string_view part);                     // 315
    Ent MaxCount(Rec owner, uint8_t count);                             // 316
    Ent Bays(Rec owner, uint16_t count, std::string_view widths, std::string_view heights,
             std::string_view attrs, std::string_view label = {});  // 317
    Ent NeedBay(Rec owner, uint16_t count, std::string_view width, std::string_view height,
                std::string_view attrs);          // 318
    Ent Category(Rec owner);                      // 321
    Ent CatOnly(Rec owner);                       // 322
    Ent Help(Rec owner, std::string_view panel);  // 323
    Ent Slots(Rec owner, uint16_t count, int32_t width, char size, std::string_view attrs,
              std::string_view label = {});  // 328
    Ent NeedSlot(Rec owner, uint16_t count, int32_t width, char size,
                 std::string_view attrs);  // 329
    // Any entry: type, quantity and the bytes from offset 6, stored as given (a reference in
    // them is not resolved).
    Ent RawEntry(Rec owner, uint16_t type, uint16_t qty, ByteSpan payload);
    // The same, with the record or the 30-character text that the type's reference designates
    // written at its reference site (offset 6, or 24 for slot and bay labels).
    Ent RefEntry(Rec owner, uint16_t type, uint16_t qty, ByteSpan payload, Rec target);
    Ent TextRefEntry(Rec owner, uint16_t type, uint16_t qty, ByteSpan payload,
                     std::string_view text);
    // A numbered-text entry (number and text, entry type = the owner's type) in a record of the
    // caller's own; for files whose text records the automatic layout does not make.
    Ent TextEntry(Rec owner, uint16_t number, std::string_view text);

    // Numbered texts of pool 7. A number given twice keeps its first place and the last text.
    void NumberedText(uint16_t group, uint16_t number, std::string_view text);
    void Message(uint16_t number, std::string_view text) { NumberedText(686, number, text); }
    void Menu(uint16_t number, std::string_view text) { NumberedText(687, number, text); }
    void Heading(uint16_t number, std::string_view text) { NumberedText(688, number, text); }
    void Button(uint16_t number, std::string_view text) { NumberedText(689, number, text); }
    void Program(ProgramText id, std::string_view text) {
        NumberedText(kGroupProgram, static_cast<uint16_t>(id), text);
    }

    // Bytes after the record's last entry (RecLen = 17 + entries + these).
    void RecordExtra(Rec record, ByteSpan bytes);
    void PoolCount(int count) { draft_.minPools = count; }  // write at least this many pools

    // The file, or empty when it cannot be built (error() says why).
    Bytes Build();
    [[nodiscard]] bool Build(Bytes& out, std::string& error);
    // The explicit layout that Build writes.
    [[nodiscard]] bool BuildImage(CatalogueImage& image, std::string& error);
    const std::string& error() const { return error_; }
    // What the builder holds, before it is laid out.
    const CatalogueDraft& draft() const { return draft_; }

    // Where the last Build put a record: pool and offset.
    ImagePlace Place(Rec record) const;

  private:
    Ent Add(Rec owner, uint16_t type, uint16_t qty, Bytes payload);
    Ent AddRef(Rec owner, uint16_t type, uint16_t qty, Rec target);
    CatalogueDraft::Entry* Entry(Ent e);
    bool Valid(Rec r) const {
        return r.index >= 0 && static_cast<size_t>(r.index) < draft_.records.size();
    }
    void Error(std::string why);
    Bytes Chars(std::string_view text, size_t width, const char* what);

    CatalogueDraft draft_;
    std::string error_;
    std::vector<ImagePlace> places_;  // from the last Build
};

}  // namespace zemo
