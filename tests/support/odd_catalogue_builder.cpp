/*
 * Builds catalogue files with deliberate oddities that the ordinary builder does not produce. The
 * setters only store edits; Build applies them to a copy of the draft, lays the copy out, changes
 * the resulting image and writes it. Edits that affect sizes therefore come before the layout, and
 * those that replace pool ends or add raw bytes come after it. The image and layout of the last
 * Build are kept, so the place and file offset queries answer for that build and need it to have
 * run first.
 */
#include "support/odd_catalogue_builder.h"

#include <algorithm>

#include "refdata/catalogue.h"

namespace zemo {
namespace {

constexpr size_t kLinkBytes = 17;
constexpr size_t kTextPiece = 30;

// Gives a null pointer when the record or entry number is outside the draft, so an edit aimed at
// nothing is skipped by its caller. The pointer goes into the draft's own list and holds only
// while that list does not grow.
CatalogueDraft::Entry* EntryOf(CatalogueDraft& draft, CatalogueBuilder::Ent e) {
    if (e.record < 0 || static_cast<size_t>(e.record) >= draft.records.size())
        return nullptr;
    auto& list = draft.records[static_cast<size_t>(e.record)].entries;
    if (e.index < 0 || static_cast<size_t>(e.index) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(e.index)];
}

// The pool that a pool's records end in: the layout continues a long pool through links to the
// first record of a spare pool.
size_t LastSegment(const CatalogueImage& image, size_t pool) {
    size_t segment = pool;
    while (image.pools[segment].end.isLink()) {
        const int target = image.pools[segment].end.link.index;
        // A continuation is recognised by its first record: if a pool ends in a link to record 40,
        // the next segment is the pool whose records start with 40.
        auto next = std::find_if(image.pools.begin(), image.pools.end(), [&](const ImagePool& p) {
            return !p.records.empty() && p.records.front() == target;
        });
        if (next == image.pools.end())
            break;
        segment = static_cast<size_t>(next - image.pools.begin());
    }
    return segment;
}

}  // namespace

void OddCatalogueBuilder::SetQty(Ent entry, uint16_t qty) {
    qty_.push_back({entry, qty});
}

// The bytes are copied, so the caller's buffer need not live until Build. Several calls for one
// entry add up in call order, whereas for SetQty the last call wins.
void OddCatalogueBuilder::EntryExtra(Ent entry, ByteSpan bytes) {
    entryExtra_.push_back({entry, Bytes(bytes.begin(), bytes.end())});
}

void OddCatalogueBuilder::SetDescrRef(Rec record, uint32_t stored) {
    descrRefs_.emplace_back(record, stored);
}

void OddCatalogueBuilder::RawPool(int pool, ByteSpan bytes) {
    rawPools_.emplace_back(pool, Bytes(bytes.begin(), bytes.end()));
}

void OddCatalogueBuilder::PoolTail(int pool, ByteSpan bytes) {
    poolTails_.emplace_back(pool, Bytes(bytes.begin(), bytes.end()));
}

void OddCatalogueBuilder::EndWithLink(int pool, Rec target) {
    links_.emplace_back(pool, target);
}

void OddCatalogueBuilder::ExtraTextBlock(ByteSpan bytes) {
    extraBlocks_.emplace_back(bytes.begin(), bytes.end());
}

void OddCatalogueBuilder::Trailing(ByteSpan bytes) {
    trailing_.assign(bytes.begin(), bytes.end());
}

void OddCatalogueBuilder::Limits(size_t poolBytes, size_t textBlockBytes) {
    // The lower limit leaves room for one record header and two links, and the upper one is the
    // largest 16-bit value. A request of 0 is therefore raised to the minimum instead of failing.
    limits_.pool = std::clamp<size_t>(poolBytes, 2 * kLinkBytes + kRecordHeaderBytes, 0xFFFF);
    limits_.textBlock = std::clamp<size_t>(textBlockBytes, kTextPiece, 0xFFFF);
}

// Returns false so that a step can record its reason and stop in one statement.
bool OddCatalogueBuilder::Fail(std::string why) {
    error_ = std::move(why);
    return false;
}

// The edits that change what is laid out: quantities, payloads, descriptions stored as given
// (whose texts then take no place in a text block), and pools that the file must have.
bool OddCatalogueBuilder::Bend(CatalogueDraft& draft) const {
    for (const QtyEdit& q : qty_)
        if (CatalogueDraft::Entry* e = EntryOf(draft, q.entry))
            e->entry.qty = q.qty;
    for (const ExtraEdit& x : entryExtra_)
        if (CatalogueDraft::Entry* e = EntryOf(draft, x.entry))
            e->entry.payload.insert(e->entry.payload.end(), x.bytes.begin(), x.bytes.end());
    for (const auto& [rec, stored] : descrRefs_) {
        if (rec.index < 0 || static_cast<size_t>(rec.index) >= draft.records.size())
            continue;
        CatalogueDraft::Record& r = draft.records[static_cast<size_t>(rec.index)];
        // The text is dropped and the raw value stored in its place, so the layout does not
        // replace the value with a reference of its own.
        r.descr.reset();
        r.record.descr = ImageRef::Value(stored);
    }
    // Pools count from 0, so an edit of pool 7 needs at least 8 pools. Without this, BendImage
    // would not reach an edit to a pool that has no records.
    for (const auto* list : {&rawPools_, &poolTails_})
        for (const auto& [pool, bytes] : *list) draft.minPools = std::max(draft.minPools, pool + 1);
    for (const auto& [pool, target] : links_) draft.minPools = std::max(draft.minPools, pool + 1);
    return true;
}

// The edits of the laid-out image: raw pools, then each pool's own end (a link instead of the
// end record, bytes after it), the extra text blocks and the bytes after the last.
bool OddCatalogueBuilder::BendImage(CatalogueImage& image) {
    // Each link made by the layout uses up one spare pool, so the number of link ends is the
    // number of spares. With 10 pools of which 2 end in links, the first 8 are the numbered ones.
    const size_t spares = static_cast<size_t>(std::count_if(
        image.pools.begin(), image.pools.end(), [](const ImagePool& p) { return p.end.isLink(); }));
    const size_t pools = image.pools.size() - spares;
    std::vector<size_t> last(pools);
    // Found for every pool before any end is changed: a link set further down would otherwise be
    // followed as if the layout had made it, and the edit would land in another pool.
    for (size_t p = 0; p < pools; ++p) last[p] = LastSegment(image, p);
    for (size_t p = 0; p < pools; ++p) {
        const int pool = static_cast<int>(p);
        auto raw = std::find_if(rawPools_.begin(), rawPools_.end(),
                                [&](const auto& rp) { return rp.first == pool; });
        if (raw != rawPools_.end()) {
            if (!image.pools[p].records.empty())
                return Fail("pool " + std::to_string(p) + " has records and raw bytes");
            image.pools[p].raw = raw->second;
            // Raw bytes make up the whole pool, so links and tails given for the same pool are not
            // applied.
            continue;
        }
        // Edits go to the last segment, because a long pool's real end lies in its final spare and
        // not in the pool itself.
        ImagePool& end = image.pools[last[p]];
        for (const auto& [lp, target] : links_) {
            if (lp != pool)
                continue;
            if (target.index < 0 || static_cast<size_t>(target.index) >= records_)
                return Fail("a link to a record that the builder does not hold");
            end.end.type = kRecLink;
            end.end.part = PartField("");
            end.end.link = ImageRef::ToRecord(target.index);
            // Clears what the layout left after the end; the tails requested by the caller are
            // added afterwards and so survive.
            end.tail.clear();
        }
        for (const auto& [tp, bytes] : poolTails_)
            if (tp == pool)
                end.tail.insert(end.tail.end(), bytes.begin(), bytes.end());
    }
    // A block refers to its texts by index, so the text is appended first and the new block then
    // takes the index of the last one.
    for (const Bytes& extra : extraBlocks_) {
        image.texts.push_back({extra});
        image.blocks.emplace_back();
        image.blocks.back().texts.push_back(static_cast<int>(image.texts.size() - 1));
    }
    // Checked after the extra blocks are added, since they take slots as well.
    if (image.blocks.size() > static_cast<size_t>(kBlockSlots))
        return Fail("the texts do not fit into 30 text blocks");
    image.trailing = trailing_;
    return true;
}

Bytes OddCatalogueBuilder::Build() {
    Bytes out;
    error_.clear();
    image_ = {};
    layout_ = {};
    records_ = draft().records.size();
    // A copy, so the edits never reach the builder's own draft and a second Build does not append
    // the extra payload bytes twice.
    CatalogueDraft draft = this->draft();
    // The chain stops at the first step that fails, and each step relies on the one before: the
    // image exists only after the layout, and the layout offsets are filled while writing.
    const bool built = CatalogueBuilder::error().empty() && Bend(draft) &&
                       LayOutDraft(draft, limits_, image_, error_) && BendImage(image_) &&
                       WriteImage(image_, out, error_, &layout_);
    if (!built)
        out.clear();
    return out;
}

// A record added after the last Build is outside records_ and gets an empty place, as does any
// record when the build stopped before offsets were known.
ImagePlace OddCatalogueBuilder::Place(Rec record) const {
    if (record.index < 0 || static_cast<size_t>(record.index) >= records_ ||
        static_cast<size_t>(record.index) >= layout_.records.size())
        return {};
    return layout_.records[static_cast<size_t>(record.index)];
}

// Adds the offset within the pool to the pool's start in the file. 0 means that the record has no
// place, and the entry version below passes that on.
size_t OddCatalogueBuilder::FileOffset(Rec record) const {
    const ImagePlace p = Place(record);
    if (!p.placed())
        return 0;
    return layout_.poolStart[static_cast<size_t>(p.block)] + p.offset;
}

size_t OddCatalogueBuilder::FileOffset(Ent entry) const {
    const size_t record = FileOffset(Rec{entry.record});
    if (record == 0 || entry.index < 0)
        return 0;
    const auto& entries = image_.records[static_cast<size_t>(entry.record)].entries;
    if (static_cast<size_t>(entry.index) >= entries.size())
        return 0;
    // Entries follow the record header without gaps, each taking 6 bytes plus its payload. With
    // payloads of 4 and 10 bytes, entry 2 starts 10 + 16 = 26 bytes after the header. The sizes
    // come from the image, so bytes added by EntryExtra are counted.
    size_t at = record + kRecordHeaderBytes;
    for (int i = 0; i < entry.index; ++i) at += 6 + entries[static_cast<size_t>(i)].payload.size();
    return at;
}

}  // namespace zemo
