/*
 * Collects a catalogue as a draft and lays it out as an image that can be written to bytes. The
 * adding methods check their arguments, append to the draft and return handles that are plain
 * indices into it; the first complaint is kept and makes every later BuildImage fail, so callers
 * may add everything first and look for an error once. LayOutDraft turns a draft into pools of
 * records and blocks of texts, resolving targets and texts into references on the way. Build runs
 * that layout, writes the image and remembers where each record landed, so Place has something to
 * tell only after a successful Build.
 */
#include "publisher/builder.h"

#include <algorithm>
#include <map>

#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

// One limit for two things: the pools, continuation pools included, and the text blocks.
constexpr int kMaxBlocks = 30;
constexpr size_t kTextPiece = 30;
// Room kept free at the end of every pool, because a record is placed before it is known whether a
// link must follow it.
constexpr size_t kLinkBytes = 17;

// Whether the entry type has a reference and the payload holds it.
bool RefFits(uint16_t type, ByteSpan payload) {
    // The site's offset counts from the start of the entry, not of the payload, so the bytes
    // before the payload are added on the other side. A reference right at the start of the
    // payload needs 4 payload bytes.
    const EntryRefSite site = EntryReference(type);
    return site && site.offset + 4 <= ent::Payload + payload.size();
}

// The ordinary end of a pool is the default terminator; LinkTo changes that same field into a
// link.
ImageTerminator EndRecord() {
    return {};
}

// Ends the pool with a link to the record.
void LinkTo(ImagePool& pool, int record) {
    pool.end.type = kRecLink;
    pool.end.part = PartField("");
    pool.end.link = ImageRef::ToRecord(record);
}

}  // namespace

// Only the first message is kept, since later ones are often its consequences. A message held here
// makes BuildImage refuse the whole draft.
void CatalogueBuilder::Error(std::string why) {
    if (error_.empty())
        error_ = std::move(why);
}

// Serves as a check as well as a conversion: several callers drop the result and want only the
// length test. With width 7, a text of 7 characters passes and one of 8 records an error. The
// padded text is returned even then, so that the caller can go on.
Bytes CatalogueBuilder::Chars(std::string_view text, size_t width, const char* what) {
    if (text.size() > width)
        Error(std::string(what) + " \"" + std::string(text) + "\" is longer than " +
              std::to_string(width) + " characters");
    return Padded(text, width);
}

// Adds the record even when an argument is wrong, so the handle is always one the builder holds
// and later calls on it do not pile up errors.
CatalogueBuilder::Rec CatalogueBuilder::Record(int pool, uint16_t type, std::string_view part,
                                               std::string_view descr) {
    if (pool < 0 || pool >= kMaxBlocks)
        Error("pool " + std::to_string(pool) + " is not 0..29");
    Chars(part, 7, "part number");
    Chars(descr, kTextPiece, "description");
    CatalogueDraft::Record r;
    // LayRecords uses the pool as an index, so it is kept within 0..29 here: 35 becomes 29, and
    // the recorded error stops the build anyway.
    r.pool = std::clamp(pool, 0, kMaxBlocks - 1);
    r.record.type = type;
    r.record.part = PartField(part);
    r.descr = std::string(descr);
    draft_.records.push_back(std::move(r));
    return {static_cast<int>(draft_.records.size() - 1)};
}

// Every entry, whatever method makes it, is appended here, so the entries of a record keep the
// order of the calls. For an owner not held nothing is added, and callers then get null from Entry
// for the returned handle.
CatalogueBuilder::Ent CatalogueBuilder::Add(Rec owner, uint16_t type, uint16_t qty, Bytes payload) {
    if (!Valid(owner)) {
        Error("an entry for a record that the builder does not hold");
        return {};
    }
    CatalogueDraft::Entry e;
    e.entry.type = type;
    e.entry.qty = qty;
    e.entry.payload = std::move(payload);
    auto& list = draft_.records[static_cast<size_t>(owner.index)].entries;
    list.push_back(std::move(e));
    return {owner.index, static_cast<int>(list.size() - 1)};
}

CatalogueBuilder::Ent CatalogueBuilder::AddRef(Rec owner, uint16_t type, uint16_t qty, Rec target) {
    if (!Valid(target))
        Error("a reference to a record that the builder does not hold");
    // The four zero bytes are room for the reference. The target is kept beside them as a record
    // index, because its place in the file is not known before the layout.
    Ent e = Add(owner, type, qty, Bytes(4, 0));
    if (CatalogueDraft::Entry* be = Entry(e))
        be->target = target.index;
    return e;
}

// The pointer leads into the record's entry vector, so use it before another entry is added to
// that record: growth may move the elements.
CatalogueDraft::Entry* CatalogueBuilder::Entry(Ent e) {
    if (!Valid(Rec{e.record}))
        return nullptr;
    auto& list = draft_.records[static_cast<size_t>(e.record)].entries;
    if (e.index < 0 || static_cast<size_t>(e.index) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(e.index)];
}

CatalogueBuilder::Ent CatalogueBuilder::Exclusive(Rec owner, int group, Rec member, uint16_t qty) {
    if (group < 0 || group > 4)
        Error("exclusive group " + std::to_string(group) + " is not 0..4");
    // The group number is itself the entry type, so group 3 makes an entry of type 3. The clamp
    // keeps a wrong group from producing some unrelated type.
    return AddRef(owner, static_cast<uint16_t>(std::clamp(group, 0, 4)), qty, member);
}

CatalogueBuilder::Ent CatalogueBuilder::ExclusiveRequired(Rec owner, int group) {
    if (group < 0 || group > 4)
        Error("exclusive group " + std::to_string(group) + " is not 0..4");
    // The five codes follow one another from ET_EXCLREQ0 on, so group 2 gives that code plus 2.
    return Add(owner, static_cast<uint16_t>(Code(EntType::ET_EXCLREQ0) + std::clamp(group, 0, 4)),
               1, {});
}

CatalogueBuilder::Ent CatalogueBuilder::Text(Rec owner, std::string_view text) {
    Chars(text, kTextPiece, "text line");
    // As in AddRef, four bytes are reserved; here PlaceTexts supplies the reference, once it has
    // put the text into a block.
    Ent e = Add(owner, Code(EntType::ET_TEXT), 1, Bytes(4, 0));
    if (CatalogueDraft::Entry* be = Entry(e)) {
        be->hasText = true;
        be->text = std::string(text);
    }
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::Option(Rec owner, Rec part, uint16_t qty) {
    return AddRef(owner, Code(EntType::ET_OPTION), qty, part);
}

CatalogueBuilder::Ent CatalogueBuilder::Include(Rec owner, Rec part, uint16_t qty) {
    return AddRef(owner, Code(EntType::ET_INCLUDE), qty, part);
}

CatalogueBuilder::Ent CatalogueBuilder::ValidSys(Rec owner, std::string_view pattern) {
    return Add(owner, Code(EntType::ET_VALIDSYS), 1, Chars(pattern, 7, "system pattern"));
}

CatalogueBuilder::Ent CatalogueBuilder::InvalidSys(Rec owner, std::string_view pattern) {
    return Add(owner, Code(EntType::ET_INVALIDSYS), 1, Chars(pattern, 7, "system pattern"));
}

CatalogueBuilder::Ent CatalogueBuilder::Excludes(Rec owner, std::string_view part) {
    return Add(owner, Code(EntType::ET_EXCLUDES), 1, Chars(part, 7, "part number"));
}

CatalogueBuilder::Ent CatalogueBuilder::MaxCount(Rec owner, uint8_t count) {
    // The braces make a payload of one byte whose value is count; parentheses would ask for count
    // bytes instead.
    return Add(owner, Code(EntType::ET_MAXCOUNT), 1, Bytes{count});
}

namespace {
// A bay (317) or device (318) descriptor: kind 2, the count, widths, heights and attributes,
// and the label reference (written when the image is laid out).
Bytes BayPayload(uint16_t count, const Bytes& widths, const Bytes& heights, const Bytes& attrs) {
    // With fields at their full widths this is 2 + 2 + 4 + 4 + 6 + 4 = 22 bytes, with the label
    // reference at offset 18 of the payload.
    Bytes p;
    ByteWriter w(p);
    w.u16(2);
    w.u16(count);
    w.bytes(widths);
    w.bytes(heights);
    w.bytes(attrs);
    w.u32(0);
    return p;
}
}  // namespace

CatalogueBuilder::Ent CatalogueBuilder::Bays(Rec owner, uint16_t count, std::string_view widths,
                                             std::string_view heights, std::string_view attrs,
                                             std::string_view label) {
    Bytes p = BayPayload(count, Chars(widths, 4, "bay widths"), Chars(heights, 4, "bay heights"),
                         Chars(attrs, 6, "bay attributes"));
    if (!label.empty())
        Chars(label, kTextPiece, "label");
    Ent e = Add(owner, Code(EntType::ET_BAYS), 1, std::move(p));
    // Without a label the entry is left without text, so PlaceTexts does not touch it and the
    // reference stays 0, which reads as no label.
    if (CatalogueDraft::Entry* be = Entry(e); be && !label.empty()) {
        be->hasText = true;
        be->text = std::string(label);
    }
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::NeedBay(Rec owner, uint16_t count, std::string_view width,
                                                std::string_view height, std::string_view attrs) {
    return Add(owner, Code(EntType::ET_NEEDBAY), 1,
               BayPayload(count, Chars(width, 4, "device width"), Chars(height, 4, "device height"),
                          Chars(attrs, 6, "device attributes")));
}

CatalogueBuilder::Ent CatalogueBuilder::Category(Rec owner) {
    return Add(owner, Code(EntType::ET_CATEGORY), 1, {});
}
CatalogueBuilder::Ent CatalogueBuilder::CatOnly(Rec owner) {
    return Add(owner, Code(EntType::ET_CATONLY), 1, {});
}

CatalogueBuilder::Ent CatalogueBuilder::Help(Rec owner, std::string_view panel) {
    return Add(owner, Code(EntType::ET_HELP), 1, Chars(panel, 7, "help panel"));
}

namespace {
// The payload of slots and cards: kind 1, then count, width, size and attributes. The three zero
// bytes after the attributes bring the label reference to offset 18, where BayPayload has it too:
// 2 + 2 + 4 + 1 + 6 + 3 = 18.
Bytes SlotPayload(uint16_t count, int32_t width, char size, const Bytes& attrs) {
    Bytes p;
    ByteWriter w(p);
    w.u16(1);
    w.u16(count);
    w.s32(width);
    w.u8(static_cast<uint8_t>(size));
    w.bytes(attrs);
    w.bytes(Bytes(3, 0));
    w.u32(0);
    return p;
}
}  // namespace

CatalogueBuilder::Ent CatalogueBuilder::Slots(Rec owner, uint16_t count, int32_t width, char size,
                                              std::string_view attrs, std::string_view label) {
    Bytes p = SlotPayload(count, width, size, Chars(attrs, 6, "slot attributes"));
    if (!label.empty())
        Chars(label, kTextPiece, "label");
    Ent e = Add(owner, Code(EntType::ET_SLOTS), 1, std::move(p));
    if (CatalogueDraft::Entry* be = Entry(e); be && !label.empty()) {
        be->hasText = true;
        be->text = std::string(label);
    }
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::NeedSlot(Rec owner, uint16_t count, int32_t width,
                                                 char size, std::string_view attrs) {
    return Add(owner, Code(EntType::ET_NEEDSLOT), 1,
               SlotPayload(count, width, size, Chars(attrs, 6, "card attributes")));
}

// Takes type and payload as they are, without checking that they fit each other; only the owner is
// checked, by Add.
CatalogueBuilder::Ent CatalogueBuilder::RawEntry(Rec owner, uint16_t type, uint16_t qty,
                                                 ByteSpan payload) {
    return Add(owner, type, qty, Bytes(payload.begin(), payload.end()));
}

CatalogueBuilder::Ent CatalogueBuilder::RefEntry(Rec owner, uint16_t type, uint16_t qty,
                                                 ByteSpan payload, Rec target) {
    if (!Valid(target))
        Error("a reference to a record that the builder does not hold");
    // The layout will set a reference for this entry, so its type must have one and the payload
    // must be long enough to hold it.
    if (!RefFits(type, payload))
        Error("entry type " + std::to_string(type) + " has no reference in its payload");
    Ent e = RawEntry(owner, type, qty, payload);
    if (CatalogueDraft::Entry* be = Entry(e))
        be->target = target.index;
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::TextRefEntry(Rec owner, uint16_t type, uint16_t qty,
                                                     ByteSpan payload, std::string_view text) {
    Chars(text, kTextPiece, "text");
    // The same condition as in RefEntry, but the reference will lead to a text, which PlaceTexts
    // sets from hasText and text.
    if (!RefFits(type, payload))
        Error("entry type " + std::to_string(type) + " has no reference in its payload");
    Ent e = RawEntry(owner, type, qty, payload);
    if (CatalogueDraft::Entry* be = Entry(e)) {
        be->hasText = true;
        be->text = std::string(text);
    }
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::TextEntry(Rec owner, uint16_t number,
                                                  std::string_view text) {
    Bytes p;
    ByteWriter w(p);
    w.u16(number);
    w.chars(text, text.size());
    // The entry takes the type of its owner, just as LayTextRecords gives the entries of a group
    // record the group's type. An owner not held gives 0 here only to avoid a bad index; Add then
    // records the error.
    uint16_t type = Valid(owner) ? draft_.records[static_cast<size_t>(owner.index)].record.type : 0;
    return Add(owner, type, 1, std::move(p));
}

// A group and number occur once in the draft: giving them again replaces the text but keeps its
// position. Texts are therefore laid out in the order of their first appearance, not sorted by
// number.
void CatalogueBuilder::NumberedText(uint16_t group, uint16_t number, std::string_view text) {
    if (!IsTextGroup(group))
        Error("text group " + std::to_string(group) + " is not 686..690");
    for (CatalogueDraft::NumberedText& t : draft_.numbered) {
        if (t.group == group && t.number == number) {
            t.text = std::string(text);
            return;
        }
    }
    draft_.numbered.push_back({group, number, std::string(text)});
}

// Appends, so several calls for one record add up. A handle not held is passed over without an
// error.
void CatalogueBuilder::RecordExtra(Rec record, ByteSpan bytes) {
    if (Valid(record)) {
        Bytes& extra = draft_.records[static_cast<size_t>(record.index)].record.extra;
        extra.insert(extra.end(), bytes.begin(), bytes.end());
    }
}

namespace {

// The image is made in four phases: how many pools the file has, the records of each pool (the
// draft's own, then the text group records), the texts the records point to in text blocks,
// and the pools' bytes split through links where they would pass their limit.
class DraftLayout {
  public:
    DraftLayout(const CatalogueDraft& draft, const LayoutLimits& limits)
        : draft_(draft), limits_(limits) {}

    // The order of the phases matters. LayRecords goes first so that image record i is draft
    // record i, and the text group records follow after them. PlaceTexts needs both kinds in the
    // lists, and LayPools needs all records complete to measure them. The first phase that fails
    // ends the run and leaves the image partly made.
    bool Run(CatalogueImage& image, std::string& error) const {
        image = {};
        image.release = draft_.release;
        const int pools = PoolCount();
        if (pools > kMaxBlocks) {
            error = "more than 30 pools";
            return false;
        }
        Lists lists(static_cast<size_t>(pools));
        std::vector<TextRecord> textRecords;
        LayRecords(image, lists);
        return LayTextRecords(image, lists, textRecords, error) &&
               PlaceTexts(image, lists, textRecords, error) && LayPools(image, lists, error);
    }

  private:
    // Lists: the image records of each pool, in order.
    using Lists = std::vector<std::vector<int>>;
    // A text group record has no draft record to hold its description, so it waits here for
    // PlaceTexts.
    struct TextRecord {
        int index;  // in the image's records
        std::string_view descr;
    };

    int PoolCount() const {
        int pools = draft_.minPools;
        for (const CatalogueDraft::Record& r : draft_.records) pools = std::max(pools, r.pool + 1);
        if (!draft_.numbered.empty())
            pools = std::max(pools, 8);
        return pools;
    }

    // The draft's records in the order given, each in its pool's list; their record references
    // become references to the image's records (the same indices).
    void LayRecords(CatalogueImage& image, Lists& lists) const {
        for (size_t i = 0; i < draft_.records.size(); ++i) {
            const CatalogueDraft::Record& r = draft_.records[i];
            ImageRecord rec = r.record;
            rec.entries.clear();
            for (const CatalogueDraft::Entry& e : r.entries) {
                ImageEntry ie = e.entry;
                // A negative target means that the entry refers to no record.
                if (e.target >= 0)
                    ie.ref = ImageRef::ToRecord(e.target);
                rec.entries.push_back(std::move(ie));
            }
            image.records.push_back(std::move(rec));
            lists[static_cast<size_t>(r.pool)].push_back(static_cast<int>(i));
        }
    }

    // The numbered texts, group by group, in records at the end of pool 7; a group that would
    // pass the pool's limit goes on in a further record.
    bool LayTextRecords(CatalogueImage& image, Lists& lists, std::vector<TextRecord>& textRecords,
                        std::string& error) const {
        // The groups come in table order, and a group without texts makes no record.
        for (const TextGroupInfo& g : kTextGroups) {
            ImageRecord* current = nullptr;
            for (const CatalogueDraft::NumberedText& t : draft_.numbered) {
                if (t.group != g.group)
                    continue;
                ImageEntry e;
                e.type = g.group;
                e.qty = 1;
                ByteWriter w(e.payload);
                w.u16(t.number);
                w.chars(t.text, t.text.size());
                const size_t len = ent::Payload + e.payload.size();
                // Tests whether the entry fits a record of its own with room for a link after it.
                // With a limit of 1000, header and entry may take 983 bytes together.
                if (kRecordHeaderBytes + len + kLinkBytes > limits_.pool) {
                    error = "numbered text " + std::to_string(t.number) + " is too long";
                    return false;
                }
                if (!current || RecordBytes(*current) + len + kLinkBytes > limits_.pool) {
                    ImageRecord rec;
                    rec.type = g.group;
                    rec.part = PartField(g.part);
                    image.records.push_back(std::move(rec));
                    const int index = static_cast<int>(image.records.size() - 1);
                    lists[7].push_back(index);
                    textRecords.push_back({index, g.descr});
                    // Set anew after each push_back, which may move the records and leave the old
                    // pointer dangling.
                    current = &image.records.back();
                }
                current->entries.push_back(std::move(e));
            }
        }
        return true;
    }

    // Texts of records in pool and record order into text blocks 0, 1, ..., equal pieces shared.
    bool PlaceTexts(CatalogueImage& image, const Lists& lists,
                    const std::vector<TextRecord>& textRecords, std::string& error) const {
        std::map<Bytes, int> pieces;
        int blockCount = 0;
        size_t blockFill = 0;
        // Returns the index of the text in the image, or -1 when a 31st block would be needed.
        // Equality is judged on the padded bytes, so texts that differ only in padding share one
        // piece.
        auto place = [&](std::string_view text, bool label) -> int {
            Bytes bytes = Padded(text, kTextPiece);
            auto found = pieces.find(bytes);
            if (found != pieces.end()) {
                // A found piece means that a block was already made, so front() exists.
                const ImageTextBlock& first = image.blocks.front();
                // A label stored as 0 would read as "no label": never share offset 0 of block 0.
                if (!(label && !first.texts.empty() && first.texts.front() == found->second))
                    return found->second;
            }
            // Pieces are not split between blocks: with a limit of 100 a block takes three, as a
            // fourth would reach 120.
            if (blockCount == 0 || blockFill + kTextPiece > limits_.textBlock) {
                if (blockCount >= kMaxBlocks)
                    return -1;
                image.blocks.emplace_back();
                ++blockCount;
                blockFill = 0;
            }
            // A label that would open block 0 gets a blank piece before it, which moves it to
            // offset 30. This filler is not entered in the map, so no text is shared with it.
            if (label && blockCount == 1 && blockFill == 0) {
                image.texts.push_back({Bytes(kTextPiece, ' ')});
                image.blocks.back().texts.push_back(static_cast<int>(image.texts.size() - 1));
                blockFill += kTextPiece;
            }
            image.texts.push_back({bytes});
            const int index = static_cast<int>(image.texts.size() - 1);
            image.blocks.back().texts.push_back(index);
            blockFill += kTextPiece;
            // When a label was refused the shared piece at offset 0, the map keeps the first copy.
            // Later texts that are not labels still share that one, while each further label with
            // these bytes gets a new copy.
            if (found == pieces.end())
                pieces.emplace(std::move(bytes), index);
            return index;
        };
        auto placed = [&](ImageRef& ref, std::string_view text, bool label) {
            const int t = place(text, label);
            if (t < 0) {
                error = "the texts do not fit into 30 text blocks";
                return false;
            }
            ref = ImageRef::ToText(t);
            return true;
        };
        for (const auto& list : lists) {
            for (int ri : list) {
                ImageRecord& rec = image.records[static_cast<size_t>(ri)];
                // Indices from the draft's size on belong to the records that LayTextRecords
                // appended; they have a description but no draft entries to look at.
                if (static_cast<size_t>(ri) >= draft_.records.size()) {
                    for (const TextRecord& tr : textRecords) {
                        if (tr.index == ri && !placed(rec.descr, tr.descr, false))
                            return false;
                    }
                    continue;
                }
                const CatalogueDraft::Record& dr = draft_.records[static_cast<size_t>(ri)];
                if (dr.descr && !placed(rec.descr, *dr.descr, false))
                    return false;
                for (size_t k = 0; k < dr.entries.size(); ++k) {
                    const CatalogueDraft::Entry& e = dr.entries[k];
                    const bool label = EntryReference(e.entry.type).zeroMeansNone;
                    // Entry k of the image record matches entry k of the draft record because
                    // LayRecords copied them one for one. A text set here replaces a record
                    // reference.
                    if (e.hasText && !placed(rec.entries[k].ref, e.text, label))
                        return false;
                }
            }
        }
        return true;
    }

    // Each pool's records, continued through a link in the next spare pool when they would pass
    // the limit.
    bool LayPools(CatalogueImage& image, const Lists& lists, std::string& error) const {
        auto fail = [&](std::string why) {
            error = std::move(why);
            return false;
        };
        const int pools = static_cast<int>(lists.size());
        image.pools.assign(lists.size(), {});
        // Continuation pools are numbered after the file's own, so spare always equals the size of
        // image.pools, and emplace_back creates exactly the pool that spare names.
        int spare = pools;
        for (int p = 0; p < pools; ++p) {
            size_t segment = static_cast<size_t>(p);
            size_t fill = 0;
            for (int ri : lists[static_cast<size_t>(p)]) {
                const size_t len = RecordBytes(image.records[static_cast<size_t>(ri)]);
                // With a limit of 100 a record of 83 bytes still fits and one of 84 does not.
                // Having passed this, a record always fits an empty pool, so the test below never
                // links from a pool without records.
                if (len + kLinkBytes > limits_.pool)
                    return fail("a record of pool " + std::to_string(p) +
                                " is too long for a pool");
                // With a limit of 100, 50 bytes filled and a record of 40, the sum with the link
                // is 107, so the record opens a new pool.
                if (fill + len + kLinkBytes > limits_.pool) {
                    if (spare >= kMaxBlocks)
                        return fail("the pools do not fit into 30 pools");
                    // The link must be set while segment still names the full pool. It leads to
                    // the record that comes first in the new one.
                    LinkTo(image.pools[segment], ri);
                    image.pools.emplace_back();
                    segment = static_cast<size_t>(spare++);
                    fill = 0;
                }
                image.pools[segment].records.push_back(ri);
                fill += len;
            }
            // Only the last segment of the chain gets the ordinary end; those before it already
            // end in their links. A pool without records gets it too.
            ImagePool& last = image.pools[segment];
            last.end = EndRecord();
            last.tail = DefaultEndTail();
        }
        return true;
    }

    const CatalogueDraft& draft_;
    const LayoutLimits& limits_;
};

}  // namespace

bool LayOutDraft(const CatalogueDraft& draft, const LayoutLimits& limits, CatalogueImage& image,
                 std::string& error) {
    // The layout object holds references to both arguments, so it is used up within this one
    // expression.
    return DraftLayout(draft, limits).Run(image, error);
}

bool CatalogueBuilder::BuildImage(CatalogueImage& image, std::string& error) {
    // A draft with a recorded error is not laid out; the image then holds nothing but the release.
    if (!error_.empty()) {
        image = {};
        image.release = draft_.release;
        error = error_;
        return false;
    }
    return LayOutDraft(draft_, {}, image, error);
}

bool CatalogueBuilder::Build(Bytes& out, std::string& error) {
    CatalogueImage image;
    out.clear();
    if (!BuildImage(image, error))
        return false;
    ImageLayout layout;
    if (!WriteImage(image, out, error, &layout)) {
        out.clear();
        return false;
    }
    // The draft's records come first in the image, so the leading places are theirs and those of
    // the text group records are left out. A failed build does not get here and keeps the places
    // of the last successful one.
    places_.assign(layout.records.begin(),
                   layout.records.begin() + static_cast<std::ptrdiff_t>(draft_.records.size()));
    return true;
}

// Returns no bytes on failure and keeps the reason in error_. As BuildImage looks there first,
// later builds then fail with that same message.
Bytes CatalogueBuilder::Build() {
    Bytes out;
    std::string why;
    if (!Build(out, why))
        error_ = why;
    return out;
}

// Gives a default place for a handle out of range, for a record added after the last successful
// Build, and before the first one.
ImagePlace CatalogueBuilder::Place(Rec record) const {
    if (record.index < 0 || static_cast<size_t>(record.index) >= places_.size())
        return {};
    return places_[static_cast<size_t>(record.index)];
}

}  // namespace zemo
