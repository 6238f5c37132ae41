#include "publisher/builder.h"

#include <algorithm>
#include <map>

#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

constexpr int kMaxBlocks = 30;
constexpr size_t kTextPiece = 30;
constexpr size_t kLinkBytes = 17;

// Whether the entry type has a reference and the payload holds it.
bool RefFits(uint16_t type, ByteSpan payload) {
    const EntryRefSite site = EntryReference(type);
    return site && site.offset + 4 <= ent::Payload + payload.size();
}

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

void CatalogueBuilder::Error(std::string why) {
    if (error_.empty())
        error_ = std::move(why);
}

Bytes CatalogueBuilder::Chars(std::string_view text, size_t width, const char* what) {
    if (text.size() > width)
        Error(std::string(what) + " \"" + std::string(text) + "\" is longer than " +
              std::to_string(width) + " characters");
    return Padded(text, width);
}

CatalogueBuilder::Rec CatalogueBuilder::Record(int pool, uint16_t type, std::string_view part,
                                               std::string_view descr) {
    if (pool < 0 || pool >= kMaxBlocks)
        Error("pool " + std::to_string(pool) + " is not 0..29");
    Chars(part, 7, "part number");
    Chars(descr, kTextPiece, "description");
    BRecord r;
    r.pool = std::clamp(pool, 0, kMaxBlocks - 1);
    r.record.type = type;
    r.record.part = PartField(part);
    r.descr = std::string(descr);
    recs_.push_back(std::move(r));
    return {static_cast<int>(recs_.size() - 1)};
}

CatalogueBuilder::Ent CatalogueBuilder::Add(Rec owner, uint16_t type, uint16_t qty, Bytes payload) {
    if (!Valid(owner)) {
        Error("an entry for a record that the builder does not hold");
        return {};
    }
    BEntry e;
    e.entry.type = type;
    e.entry.qty = qty;
    e.entry.payload = std::move(payload);
    auto& list = recs_[static_cast<size_t>(owner.index)].entries;
    list.push_back(std::move(e));
    return {owner.index, static_cast<int>(list.size() - 1)};
}

CatalogueBuilder::Ent CatalogueBuilder::AddRef(Rec owner, uint16_t type, uint16_t qty, Rec target) {
    if (!Valid(target))
        Error("a reference to a record that the builder does not hold");
    Ent e = Add(owner, type, qty, Bytes(4, 0));
    if (BEntry* be = Entry(e))
        be->target = target.index;
    return e;
}

CatalogueBuilder::BEntry* CatalogueBuilder::Entry(Ent e) {
    if (!Valid(Rec{e.record}))
        return nullptr;
    auto& list = recs_[static_cast<size_t>(e.record)].entries;
    if (e.index < 0 || static_cast<size_t>(e.index) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(e.index)];
}

CatalogueBuilder::Ent CatalogueBuilder::Exclusive(Rec owner, int group, Rec member, uint16_t qty) {
    if (group < 0 || group > 4)
        Error("exclusive group " + std::to_string(group) + " is not 0..4");
    return AddRef(owner, static_cast<uint16_t>(std::clamp(group, 0, 4)), qty, member);
}

CatalogueBuilder::Ent CatalogueBuilder::ExclusiveRequired(Rec owner, int group) {
    if (group < 0 || group > 4)
        Error("exclusive group " + std::to_string(group) + " is not 0..4");
    return Add(owner, static_cast<uint16_t>(Code(EntType::ET_EXCLREQ0) + std::clamp(group, 0, 4)),
               1, {});
}

CatalogueBuilder::Ent CatalogueBuilder::Text(Rec owner, std::string_view text) {
    Chars(text, kTextPiece, "text line");
    Ent e = Add(owner, Code(EntType::ET_TEXT), 1, Bytes(4, 0));
    if (BEntry* be = Entry(e)) {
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
    return Add(owner, Code(EntType::ET_MAXCOUNT), 1, Bytes{count});
}

namespace {
// A bay (317) or device (318) descriptor: kind 2, the count, widths, heights and attributes,
// and the label reference (written when the image is laid out).
Bytes BayPayload(uint16_t count, const Bytes& widths, const Bytes& heights, const Bytes& attrs) {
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
    if (BEntry* be = Entry(e); be && !label.empty()) {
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
    if (BEntry* be = Entry(e); be && !label.empty()) {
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

CatalogueBuilder::Ent CatalogueBuilder::RawEntry(Rec owner, uint16_t type, uint16_t qty,
                                                 ByteSpan payload) {
    return Add(owner, type, qty, Bytes(payload.begin(), payload.end()));
}

CatalogueBuilder::Ent CatalogueBuilder::RefEntry(Rec owner, uint16_t type, uint16_t qty,
                                                 ByteSpan payload, Rec target) {
    if (!Valid(target))
        Error("a reference to a record that the builder does not hold");
    if (!RefFits(type, payload))
        Error("entry type " + std::to_string(type) + " has no reference in its payload");
    Ent e = RawEntry(owner, type, qty, payload);
    if (BEntry* be = Entry(e))
        be->target = target.index;
    return e;
}

CatalogueBuilder::Ent CatalogueBuilder::TextRefEntry(Rec owner, uint16_t type, uint16_t qty,
                                                     ByteSpan payload, std::string_view text) {
    Chars(text, kTextPiece, "text");
    if (!RefFits(type, payload))
        Error("entry type " + std::to_string(type) + " has no reference in its payload");
    Ent e = RawEntry(owner, type, qty, payload);
    if (BEntry* be = Entry(e)) {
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
    uint16_t type = Valid(owner) ? recs_[static_cast<size_t>(owner.index)].record.type : 0;
    return Add(owner, type, 1, std::move(p));
}

void CatalogueBuilder::NumberedText(uint16_t group, uint16_t number, std::string_view text) {
    if (!IsTextGroup(group))
        Error("text group " + std::to_string(group) + " is not 686..690");
    for (NumText& t : numTexts_) {
        if (t.group == group && t.number == number) {
            t.text = std::string(text);
            return;
        }
    }
    numTexts_.push_back({group, number, std::string(text)});
}

void CatalogueBuilder::SetQty(Ent entry, uint16_t qty) {
    if (BEntry* e = Entry(entry))
        e->entry.qty = qty;
}

void CatalogueBuilder::EntryExtra(Ent entry, ByteSpan bytes) {
    if (BEntry* e = Entry(entry))
        e->entry.payload.insert(e->entry.payload.end(), bytes.begin(), bytes.end());
}

void CatalogueBuilder::RecordExtra(Rec record, ByteSpan bytes) {
    if (Valid(record)) {
        Bytes& extra = recs_[static_cast<size_t>(record.index)].record.extra;
        extra.insert(extra.end(), bytes.begin(), bytes.end());
    }
}

void CatalogueBuilder::SetDescrRef(Rec record, uint32_t stored) {
    if (!Valid(record))
        return;
    BRecord& r = recs_[static_cast<size_t>(record.index)];
    r.rawDescr = true;
    r.record.descr = ImageRef::Value(stored);
}

void CatalogueBuilder::RawPool(int pool, ByteSpan bytes) {
    rawPools_.emplace_back(pool, Bytes(bytes.begin(), bytes.end()));
}

void CatalogueBuilder::PoolTail(int pool, ByteSpan bytes) {
    poolTails_.emplace_back(pool, Bytes(bytes.begin(), bytes.end()));
}

void CatalogueBuilder::EndWithLink(int pool, Rec target) {
    links_.emplace_back(pool, target);
}

void CatalogueBuilder::ExtraTextBlock(ByteSpan bytes) {
    extraBlocks_.emplace_back(bytes.begin(), bytes.end());
}

void CatalogueBuilder::Trailing(ByteSpan bytes) {
    trailing_.assign(bytes.begin(), bytes.end());
}

void CatalogueBuilder::Limits(size_t poolBytes, size_t textBlockBytes) {
    poolLimit_ = std::clamp<size_t>(poolBytes, 2 * kLinkBytes + 17, 0xFFFF);
    blockLimit_ = std::clamp<size_t>(textBlockBytes, kTextPiece, 0xFFFF);
}

// The image is made in four phases: how many pools the file has, the records of each pool (the
// builder's own, then the text group records), the texts the records point to in text blocks,
// and the pools' bytes split through links where they would pass their limit.
bool CatalogueBuilder::BuildImage(CatalogueImage& image, std::string& error) {
    image = {};
    image.release = release_;
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    const int pools = PoolCount();
    if (pools > kMaxBlocks) {
        error = "more than 30 pools";
        return false;
    }
    Lists lists(static_cast<size_t>(pools));
    std::vector<TextRecord> textRecords;
    return LayRecords(image, lists, error) && LayTextRecords(image, lists, textRecords, error) &&
           PlaceTexts(image, lists, textRecords, error) && LayPools(image, lists, error);
}

int CatalogueBuilder::PoolCount() const {
    int pools = minPools_;
    for (const BRecord& r : recs_) pools = std::max(pools, r.pool + 1);
    for (auto& [p, bytes] : rawPools_) pools = std::max(pools, p + 1);
    for (auto& [p, bytes] : poolTails_) pools = std::max(pools, p + 1);
    for (auto& [p, target] : links_) pools = std::max(pools, p + 1);
    if (!numTexts_.empty())
        pools = std::max(pools, 8);
    return pools;
}

// The builder's records in the order given, each in its pool's list; their record references
// become references to the image's records (the same indices).
bool CatalogueBuilder::LayRecords(CatalogueImage& image, Lists& lists, std::string&) const {
    for (size_t i = 0; i < recs_.size(); ++i) {
        const BRecord& r = recs_[i];
        ImageRecord rec = r.record;
        rec.entries.clear();
        for (const BEntry& e : r.entries) {
            ImageEntry ie = e.entry;
            if (e.target >= 0)
                ie.ref = ImageRef::ToRecord(e.target);
            rec.entries.push_back(std::move(ie));
        }
        image.records.push_back(std::move(rec));
        lists[static_cast<size_t>(r.pool)].push_back(static_cast<int>(i));
    }
    return true;
}

// The numbered texts, group by group, in records at the end of pool 7; a group that would pass
// the pool's limit goes on in a further record.
bool CatalogueBuilder::LayTextRecords(CatalogueImage& image, Lists& lists,
                                      std::vector<TextRecord>& textRecords,
                                      std::string& error) const {
    for (const TextGroupInfo& g : kTextGroups) {
        ImageRecord* current = nullptr;
        for (const NumText& t : numTexts_) {
            if (t.group != g.group)
                continue;
            ImageEntry e;
            e.type = g.group;
            e.qty = 1;
            ByteWriter w(e.payload);
            w.u16(t.number);
            w.chars(t.text, t.text.size());
            const size_t len = ent::Payload + e.payload.size();
            if (kRecordHeaderBytes + len + kLinkBytes > poolLimit_) {
                error = "numbered text " + std::to_string(t.number) + " is too long";
                return false;
            }
            if (!current || RecordBytes(*current) + len + kLinkBytes > poolLimit_) {
                ImageRecord rec;
                rec.type = g.group;
                rec.part = PartField(g.part);
                image.records.push_back(std::move(rec));
                const int index = static_cast<int>(image.records.size() - 1);
                lists[7].push_back(index);
                textRecords.push_back({index, g.descr});
                current = &image.records.back();
            }
            current->entries.push_back(std::move(e));
        }
    }
    return true;
}

// Texts of records in pool and record order into text blocks 0, 1, ..., equal pieces shared;
// then the extra blocks a test asked for.
bool CatalogueBuilder::PlaceTexts(CatalogueImage& image, const Lists& lists,
                                  const std::vector<TextRecord>& textRecords,
                                  std::string& error) const {
    std::map<Bytes, int> pieces;
    int blockCount = 0;
    size_t blockFill = 0;
    auto place = [&](std::string_view text, bool label) -> int {
        Bytes bytes = Padded(text, kTextPiece);
        auto found = pieces.find(bytes);
        if (found != pieces.end()) {
            const ImageTextBlock& first = image.blocks.front();
            // A label stored as 0 would read as "no label": never share offset 0 of block 0.
            if (!(label && !first.texts.empty() && first.texts.front() == found->second))
                return found->second;
        }
        if (blockCount == 0 || blockFill + kTextPiece > blockLimit_) {
            if (blockCount + static_cast<int>(extraBlocks_.size()) >= kMaxBlocks)
                return -1;
            image.blocks.emplace_back();
            ++blockCount;
            blockFill = 0;
        }
        if (label && blockCount == 1 && blockFill == 0) {
            image.texts.push_back({Bytes(kTextPiece, ' ')});
            image.blocks.back().texts.push_back(static_cast<int>(image.texts.size() - 1));
            blockFill += kTextPiece;
        }
        image.texts.push_back({bytes});
        const int index = static_cast<int>(image.texts.size() - 1);
        image.blocks.back().texts.push_back(index);
        blockFill += kTextPiece;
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
            if (static_cast<size_t>(ri) >= recs_.size()) {
                for (const TextRecord& tr : textRecords) {
                    if (tr.index == ri && !placed(rec.descr, tr.descr, false))
                        return false;
                }
                continue;
            }
            const BRecord& br = recs_[static_cast<size_t>(ri)];
            if (!br.rawDescr && !placed(rec.descr, br.descr, false))
                return false;
            for (size_t k = 0; k < br.entries.size(); ++k) {
                const BEntry& e = br.entries[k];
                const bool label = EntryReference(e.entry.type).zeroMeansNone;
                if (e.hasText && !placed(rec.entries[k].ref, e.text, label))
                    return false;
            }
        }
    }
    for (const Bytes& extra : extraBlocks_) {
        image.texts.push_back({extra});
        image.blocks.emplace_back();
        image.blocks.back().texts.push_back(static_cast<int>(image.texts.size() - 1));
    }
    return true;
}

// Each pool's records, continued through a link in the next spare pool when they would pass
// the limit; then the odd endings a test asked for.
bool CatalogueBuilder::LayPools(CatalogueImage& image, const Lists& lists,
                                std::string& error) const {
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    const int pools = static_cast<int>(lists.size());
    image.pools.assign(lists.size(), {});
    int spare = pools;
    for (int p = 0; p < pools; ++p) {
        auto raw = std::find_if(rawPools_.begin(), rawPools_.end(),
                                [&](const auto& rp) { return rp.first == p; });
        if (raw != rawPools_.end()) {
            if (!lists[static_cast<size_t>(p)].empty())
                return fail("pool " + std::to_string(p) + " has records and raw bytes");
            image.pools[static_cast<size_t>(p)].raw = raw->second;
            continue;
        }
        size_t segment = static_cast<size_t>(p);
        size_t fill = 0;
        for (int ri : lists[static_cast<size_t>(p)]) {
            const size_t len = RecordBytes(image.records[static_cast<size_t>(ri)]);
            if (len + kLinkBytes > poolLimit_)
                return fail("a record of pool " + std::to_string(p) + " is too long for a pool");
            if (fill + len + kLinkBytes > poolLimit_) {
                if (spare >= kMaxBlocks)
                    return fail("the pools do not fit into 30 pools");
                LinkTo(image.pools[segment], ri);
                image.pools.emplace_back();
                segment = static_cast<size_t>(spare++);
                fill = 0;
            }
            image.pools[segment].records.push_back(ri);
            fill += len;
        }
        ImagePool& last = image.pools[segment];
        last.end = EndRecord();
        last.tail = DefaultEndTail();
        for (auto& [lp, target] : links_) {
            if (lp != p)
                continue;
            if (!Valid(target))
                return fail("a link to a record that the builder does not hold");
            LinkTo(last, target.index);
            last.tail.clear();
        }
        for (auto& [tp, bytes] : poolTails_) {
            if (tp == p)
                last.tail.insert(last.tail.end(), bytes.begin(), bytes.end());
        }
    }
    image.trailing = trailing_;
    return true;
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
    places_.assign(layout.records.begin(),
                   layout.records.begin() + static_cast<std::ptrdiff_t>(recs_.size()));
    poolStart_ = layout.poolStart;
    entryOffsets_.clear();
    for (const BRecord& r : recs_) {
        std::vector<size_t> offsets;
        size_t at = 17;
        for (const BEntry& e : r.entries) {
            offsets.push_back(at);
            at += 6 + e.entry.payload.size();
        }
        entryOffsets_.push_back(std::move(offsets));
    }
    return true;
}

Bytes CatalogueBuilder::Build() {
    Bytes out;
    std::string why;
    if (!Build(out, why))
        error_ = why;
    return out;
}

ImagePlace CatalogueBuilder::Place(Rec record) const {
    if (record.index < 0 || static_cast<size_t>(record.index) >= places_.size())
        return {};
    return places_[static_cast<size_t>(record.index)];
}

size_t CatalogueBuilder::FileOffset(Rec record) const {
    ImagePlace p = Place(record);
    if (!p.placed())
        return 0;
    return poolStart_[static_cast<size_t>(p.block)] + p.offset;
}

size_t CatalogueBuilder::FileOffset(Ent entry) const {
    size_t rec = FileOffset(Rec{entry.record});
    if (rec == 0 || entry.index < 0)
        return 0;
    const auto& offsets = entryOffsets_[static_cast<size_t>(entry.record)];
    if (static_cast<size_t>(entry.index) >= offsets.size())
        return 0;
    return rec + offsets[static_cast<size_t>(entry.index)];
}

}  // namespace zemo
