/*
 * Turns a catalogue file back into its YAML source and proves the result by compiling it again.
 * ImageReader takes a file the loader accepts, cuts it into records, entries, terminators and text
 * pieces, and replaces stored references by indexes into those. SourceWriter lays that image out
 * once more to learn where its texts and records stand, then writes either the short authoring
 * form or an explicit form that spells out pools, terminators and text blocks. DumpCatalogue tries
 * the short form first and keeps a form only if compiling it gives back the same bytes.
 */
#include "publisher/dump.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "common/charset.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"
#include "refdata/poolwalk.h"
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

// The width of a text as a reference designates it. Cutting the text blocks and reading a text
// back for the authoring form both depend on it.
constexpr size_t kTextChars = 30;

std::string Str(ByteSpan b) {
    return std::string(b.begin(), b.end());
}

// --- reading -------------------------------------------------------------------------------

class ImageReader {
  public:
    // Keeps a view of the file and a reference to the caller's image, so both must outlive the
    // reader.
    ImageReader(ByteSpan file, CatalogueImage& image) : file_(file), image_(image) {}

    // Fills the image in a fixed order: header, slices, pools, text blocks, references. On failure
    // it sets the error and returns false, and an image already partly filled stays that way.
    bool Run(std::string& error) {
        Catalogue cat;
        int16_t initError = 0;
        // The loaded catalogue is thrown away; loading serves as a gate, so that the walks below
        // deal with a file whose structure the loader has accepted.
        if (cat.Load(file_, initError) != 0) {
            error = "the loader refuses the file (reason " + std::to_string(initError) + ")";
            return false;
        }
        // Clears what an earlier reading left, since the walks append to the records and texts and
        // number them by their position. A file refused above leaves the caller's image untouched.
        image_ = {};
        CfgPref pref;
        if (!CfgPref::Read(file_, pref)) {
            error = "the file is shorter than its header";
            return false;
        }
        image_.version = pref.Version;
        image_.release = pref.Release;
        const std::vector<uint32_t> poolSizes(pref.PoolSize.begin(), pref.PoolSize.end());
        const std::vector<uint32_t> headSizes(pref.HeadSize.begin(), pref.HeadSize.end());
        // The number of pools and text blocks is not read from a count; it follows from the first
        // zero in each size table.
        size_t pools = Leading(poolSizes, image_.poolSizeTail);
        size_t heads = Leading(headSizes, image_.headSizeTail);
        ByteReader in(file_);
        // Steps over the header. The pools then follow one after another, and the text blocks
        // after them, each as long as its size in the header.
        in.bytes(kCfgPrefBytes);
        for (size_t i = 0; i < pools; ++i) poolBytes_.push_back(in.bytes(poolSizes[i]));
        for (size_t i = 0; i < heads; ++i) headBytes_.push_back(in.bytes(headSizes[i]));
        // One test covers all the slices taken above, and it has to come before any of them is
        // walked.
        if (!in.ok()) {
            error = "the file is shorter than its header says";
            return false;
        }
        // Whatever follows the last text block is kept, because the dump must reproduce the whole
        // file.
        ByteSpan rest = in.bytes(in.remaining());
        image_.trailing.assign(rest.begin(), rest.end());

        // Sized before the walk, since the visitor writes to the entry of its pool by number.
        image_.pools.resize(pools);
        for (size_t p = 0; p < pools; ++p) {
            if (!WalkPool(p)) {
                error = "pool " + std::to_string(p) + " cannot be walked";
                return false;
            }
        }
        // Needs all pools walked first: a record in any pool may point into any text block, and
        // each such place decides where a block is cut. Resolving comes last because it looks up
        // the pieces made here and records from all pools.
        CutTextBlocks();
        if (!ResolveReferences(error))
            return false;
        return true;
    }

  private:
    // The sizes up to the first zero; the values after it go to `tail` (trailing zeros dropped).
    static size_t Leading(const std::vector<uint32_t>& sizes, std::vector<uint32_t>& tail) {
        // Sizes 100, 50, 0, 7, 0 give a count of 2 and a tail of just 7. A table without a zero
        // counts in full and leaves the tail empty.
        size_t n = 0;
        while (n < sizes.size() && sizes[n] != 0) ++n;
        // The zero that ends the list is not part of the tail. Trailing zeros are dropped too, so
        // a table that is zero from there on yields an empty tail, which the authoring form
        // requires.
        tail.clear();
        if (n + 1 < sizes.size())
            tail.assign(sizes.begin() + static_cast<std::ptrdiff_t>(n + 1), sizes.end());
        while (!tail.empty() && tail.back() == 0) tail.pop_back();
        return n;
    }

    // Runs the shared pool walk with a visitor bound to pool p. The zemo:: qualifier is needed
    // because this method's own name hides the free function.
    bool WalkPool(size_t p) {
        PoolReading walk{{}, *this, p, {}};
        return zemo::WalkPool(poolBytes_[p], walk);
    }

    // The pool walk's visitor: the loader has accepted the file, so any fault ends the reading.
    struct PoolReading : PoolVisitor {
        // The members are set by position in WalkPool, after the empty base, so their order
        // matters.
        ImageReader& self;
        size_t p;
        // The record being read: started in Record, extended by Entry, and moved into the image by
        // RecordEnd.
        ImageRecord current;

        // Offsets handed over by the walk count from the start of the pool, so this gives the
        // address of a record or entry within the pool's slice.
        const uint8_t* At(size_t offset) const { return self.poolBytes_[p].data() + offset; }

        // Starts a fresh record. The description reference is kept as the raw stored value for
        // now, as the text pieces do not exist until all pools have been walked.
        bool Record(const PoolRecordAt& r) {
            current = {};
            current.type = r.type;
            std::copy_n(At(r.offset) + rec::PartNum, 7, current.part.begin());
            current.descr = ImageRef::Value(LoadU32(At(r.offset) + rec::Descr));
            self.NoteText(current.descr.raw);
            return true;
        }

        // Copies the payload up to the entry's length, including bytes beyond the known fields,
        // which the writer later gives as extra. A reference is held beside it, raw until
        // ResolveReferences.
        bool Entry(const PoolRecordAt&, const PoolEntryAt& e) {
            ImageEntry entry;
            entry.type = e.type;
            entry.qty = e.qty;
            entry.payload.assign(At(e.offset) + ent::Payload, At(e.offset) + e.len);
            if (e.ref) {
                const uint32_t v = LoadU32(At(e.offset) + e.ref.offset);
                // For kinds where zero means no reference, the entry keeps its default reference
                // and the place is not noted; noting it would cut a text block where nothing
                // points.
                if (!(e.ref.zeroMeansNone && v == 0)) {
                    entry.ref = ImageRef::Value(v);
                    if (e.ref.kind == BlockKind::Text)
                        self.NoteText(v);
                }
            }
            current.entries.push_back(std::move(entry));
            return true;
        }

        // Bytes between the last entry and the record's stated length are kept as extra, so that a
        // record longer than its entries survives the round trip.
        bool RecordEnd(const PoolRecordAt& r, size_t entriesEnd) {
            current.extra.assign(At(r.offset) + entriesEnd, At(r.offset) + r.recLen);
            // Taken before the push, so the index equals the position the record gets. The same
            // index goes into the pool's list and into the map that turns pool and offset into a
            // record.
            const int index = static_cast<int>(self.image_.records.size());
            self.recordAt_[{p, r.offset}] = index;
            self.image_.pools[p].records.push_back(index);
            self.image_.records.push_back(std::move(current));
            return true;
        }

        // Reads the terminator, which either ends the pool or links on to another record. The rest
        // of the pool is kept as its tail.
        bool End(const PoolEndAt& end) {
            ByteSpan pool = self.poolBytes_[p];
            ImagePool& out = self.image_.pools[p];
            const uint8_t* r = At(end.offset);
            out.end.recLen = LoadU16(r + rec::RecLen);
            out.end.type = end.type;
            // A plain end takes four bytes before its tail begins. A link has a full record
            // header, with count, part and target, so its tail starts after that.
            size_t body = 4;
            if (end.link()) {
                out.end.count = LoadU16(r + rec::EntryCount);
                std::copy_n(r + rec::PartNum, 7, out.end.part.begin());
                out.end.link = ImageRef::Value(LoadU32(r + rec::Descr));
                body = kRecordHeaderBytes;
            }
            out.tail.assign(pool.begin() + static_cast<std::ptrdiff_t>(end.offset + body),
                            pool.end());
            // Remembered because a link may designate a terminator instead of a record.
            self.terminatorAt_[p] = end.offset;
            return true;
        }
    };

    // Collects the offsets that are referenced in each block. The set drops duplicates and keeps
    // them in ascending order, and CutTextBlocks relies on both.
    void NoteText(uint32_t v) { textRefs_[StoredRef{v}.block()].insert(StoredRef{v}.offset()); }

    // Every referenced place starts a piece of at most 30 bytes; the bytes between are pieces of
    // their own.
    void CutTextBlocks() {
        // In a block of 100 bytes with references to 0, 10 and 60, the pieces are 0-10, 10-40,
        // 40-60, 60-90 and 90-100. Together the pieces cover the block in order, without gap or
        // overlap, so writing them one after another gives the same bytes.
        image_.blocks.resize(headBytes_.size());
        for (size_t b = 0; b < headBytes_.size(); ++b) {
            const std::set<uint32_t>& refs = textRefs_[static_cast<uint32_t>(b)];
            ByteSpan block = headBytes_[b];
            // The end of what has been cut so far. It cannot pass the next referenced offset,
            // because a piece stops there at the latest.
            size_t cur = 0;
            // Stores the bytes from one offset up to another as a new text and records its index
            // under block and start, which is what Text looks up.
            auto piece = [&](size_t from, size_t to) {
                image_.texts.push_back({Bytes(block.begin() + static_cast<std::ptrdiff_t>(from),
                                              block.begin() + static_cast<std::ptrdiff_t>(to))});
                int index = static_cast<int>(image_.texts.size() - 1);
                image_.blocks[b].texts.push_back(index);
                textAt_[{b, from}] = index;
            };
            for (auto it = refs.begin(); it != refs.end(); ++it) {
                size_t at = *it;
                // An offset past the end of the block gets no piece. ResolveReferences then finds
                // nothing for it and either refuses the file or leaves the value as stored.
                if (at >= block.size())
                    continue;
                // The bytes before this reference that no earlier piece covered become a piece of
                // their own.
                if (cur < at)
                    piece(cur, at);
                auto next = std::next(it);
                // The nearest of three limits wins: the end of the block, 30 bytes, or the next
                // referenced place. A text that another reference enters at its tenth byte is
                // therefore a piece of only ten bytes.
                size_t end = std::min({block.size(), at + kTextChars,
                                       next == refs.end() ? block.size() : size_t{*next}});
                piece(at, end);
                cur = end;
            }
            // The remainder after the last reference. A block without references becomes a single
            // piece here.
            if (cur < block.size())
                piece(cur, block.size());
        }
    }

    // Finds the piece that starts exactly at the stored place; a place inside a piece does not
    // count. Works only after CutTextBlocks.
    std::optional<ImageRef> Text(uint32_t v) const {
        auto it = textAt_.find({StoredRef{v}.block(), StoredRef{v}.offset()});
        if (it == textAt_.end())
            return std::nullopt;
        return ImageRef::ToText(it->second);
    }

    // Finds the record that starts exactly at the stored place. Terminators are accepted on
    // request only: pool links may designate one, entries may not.
    std::optional<ImageRef> Record(uint32_t v, bool orTerminator) const {
        const size_t p = StoredRef{v}.block(), at = StoredRef{v}.offset();
        if (auto it = recordAt_.find({p, at}); it != recordAt_.end())
            return ImageRef::ToRecord(it->second);
        if (auto it = terminatorAt_.find(p);
            orTerminator && it != terminatorAt_.end() && it->second == at)
            return ImageRef::ToTerminator(static_cast<int>(p));
        return std::nullopt;
    }

    // Tells the values that may stay raw from those that make the reading fail. An unmatched
    // offset of 65,535 is an error, one of 65,536 is kept.
    static bool Beyond(uint32_t v) { return StoredRef{v}.offset() > 0xFFFF; }

    // Replaces raw values by indexes into the image, so that the writer can name the targets. Each
    // lookup has three outcomes: found and replaced, not found but beyond the limit and kept raw,
    // or not found and the whole reading fails.
    bool ResolveReferences(std::string& error) {
        auto fail = [&](uint32_t v) {
            error = "the reference " + std::to_string(v) + " designates no record or text";
            return false;
        };
        // A stored offset of 65,536 or more names no piece: it stays as stored.
        for (ImageRecord& rec : image_.records) {
            // A description has no value that means none, so zero is looked up like the others.
            auto d = Text(rec.descr.raw);
            if (!d && !Beyond(rec.descr.raw))
                return fail(rec.descr.raw);
            if (d)
                rec.descr = *d;
            for (ImageEntry& e : rec.entries) {
                const EntryRefSite site = EntryReference(e.type);
                if (e.ref.kind != ImageRef::Kind::Raw || !site)
                    continue;
                // Left raw with the value zero, which HasLabel later reads as the absence of a
                // label.
                if (site.zeroMeansNone && e.ref.raw == 0)
                    continue;
                // The entry's type decides whether its value designates a text or a record.
                // Terminators are not accepted as the target of an entry.
                auto r = site.kind == BlockKind::Text ? Text(e.ref.raw) : Record(e.ref.raw, false);
                if (!r && !Beyond(e.ref.raw))
                    return fail(e.ref.raw);
                if (r)
                    e.ref = *r;
            }
        }
        for (ImagePool& pool : image_.pools) {
            if (!pool.end.isLink())
                continue;
            // A link may lead to a record in any pool or to a terminator, hence the true.
            auto r = Record(pool.end.link.raw, true);
            if (!r && !Beyond(pool.end.link.raw))
                return fail(pool.end.link.raw);
            if (r)
                pool.end.link = *r;
        }
        return true;
    }

    ByteSpan file_;
    CatalogueImage& image_;
    // Views into the file, one for each pool before the first zero size; they are not copies.
    std::vector<ByteSpan> poolBytes_;
    std::vector<ByteSpan> headBytes_;
    // From pool and offset to the record's index; it is complete once all pools are walked.
    std::map<std::pair<size_t, size_t>, int> recordAt_;
    std::map<size_t, size_t> terminatorAt_;
    // From block number to the referenced offsets, gathered while the pools are walked and used up
    // by the cutting.
    std::map<uint32_t, std::set<uint32_t>> textRefs_;
    // From block and offset to the text's index, for all pieces including those no reference
    // designates.
    std::map<std::pair<size_t, size_t>, int> textAt_;
};

// --- writing -------------------------------------------------------------------------------

enum class Charset : uint8_t { Cp437, Cp1252 };

// Decides between readable text and hex. Control characters and 0x7F force hex, and so do the five
// bytes to which code page 1252 assigns no character. An empty text counts as printable.
bool Printable(ByteSpan bytes, Charset cs) {
    for (uint8_t b : bytes) {
        if (b < 0x20 || b == 0x7F)
            return false;
        if (cs == Charset::Cp1252 &&
            (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D))
            return false;
    }
    return true;
}

// Two lower-case digits for each byte, high half first: the byte 0x4B becomes "4b".
std::string HexOf(ByteSpan bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Callers test the bytes with Printable for the same character set first.
std::string Utf8(ByteSpan bytes, Charset cs) {
    std::string raw = Str(bytes);
    return cs == Charset::Cp437 ? Cp437ToUtf8(raw) : Cp1252ToUtf8(raw);
}

bool AllZero(ByteSpan b) {
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
}

bool BlankPart(const std::array<uint8_t, 7>& part) {
    return std::all_of(part.begin(), part.end(), [](uint8_t c) { return c == ' '; });
}

class SourceWriter {
  public:
    // The image is laid out again for the places of its texts; an image that cannot be (which
    // reading a file the loader accepts never gives) is not written.
    explicit SourceWriter(const CatalogueImage& image) : image_(image) {
        // Must succeed before NameThings runs, because text ids are made from the offsets in the
        // layout. On failure the reason is kept for the caller and neither form should be asked
        // for.
        laidOut_ = WriteImage(image_, bytes_, why_, &layout_);
        if (laidOut_)
            NameThings();
    }
    bool laidOut() const { return laidOut_; }
    const std::string& why() const { return why_; }

    // The authoring form, or nullopt when the layout is not the one the builder makes.
    std::optional<std::string> Auto() {
        // Steers TextValue: in this form a text is written out where it is used, instead of by id.
        explicit_ = false;
        // This form lets the builder choose all places, so a reference that is kept as a stored
        // number has no fitting source here.
        if (HasStoredReferences())
            return std::nullopt;
        auto pools = SourcePools();
        if (!pools)
            return std::nullopt;
        YAML::Emitter out;
        out.SetIndent(2);
        out << YAML::BeginMap;
        out << YAML::Key << "release" << YAML::Value << image_.release;
        std::vector<std::vector<int>> lists = *pools;
        std::vector<int> textRecords;
        // Pool 7 can end in text records that the builder made from the "texts" section. They are
        // taken off here so that they appear there and not a second time as records.
        if (lists.size() >= 8)
            textRecords = SplitTextRecords(lists[7]);
        bool any =
            std::any_of(lists.begin(), lists.end(), [](const auto& l) { return !l.empty(); });
        // Evaluated after the split, so a pool 7 that held nothing but builder texts does not
        // cause a "pools" section by itself.
        if (any || lists.size() > 8) {
            out << YAML::Key << "pools" << YAML::Value << YAML::BeginMap;
            for (size_t p = 0; p < lists.size(); ++p) {
                // Empty pools are left out, except the last one when its number is 8 or more. With
                // ten lists of which 8 and 9 are empty, 8 is skipped and 9 is written as an empty
                // list, so the highest pool number still shows.
                if (lists[p].empty() && !(p + 1 == lists.size() && p >= 8))
                    continue;
                out << YAML::Key << p << YAML::Value;
                if (lists[p].empty()) {
                    out << YAML::Flow << YAML::BeginSeq << YAML::EndSeq;
                    continue;
                }
                out << YAML::BeginSeq;
                for (int r : lists[p]) EmitRecord(out, r);
                out << YAML::EndSeq;
            }
            out << YAML::EndMap;
        }
        if (!textRecords.empty())
            EmitTexts(out, textRecords);
        out << YAML::EndMap;
        // If the emitter reports an error there is no authoring form, and the caller goes on to
        // the explicit one.
        if (!out.good())
            return std::nullopt;
        return std::string(out.c_str()) + "\n";
    }

    // Writes the image as it stands: each pool with its terminator, each text block piece by
    // piece, and the ignored sizes and trailing bytes. References go by id, so the places follow
    // from the order of what is written.
    std::string Explicit() {
        explicit_ = true;
        YAML::Emitter out;
        out.SetIndent(2);
        out << YAML::BeginMap;
        out << YAML::Key << "layout" << YAML::Value << "explicit";
        out << YAML::Key << "release" << YAML::Value << image_.release;
        if (!image_.pools.empty()) {
            out << YAML::Key << "pools" << YAML::Value << YAML::BeginMap;
            for (size_t p = 0; p < image_.pools.size(); ++p) {
                out << YAML::Key << p << YAML::Value << YAML::BeginSeq;
                for (int r : image_.pools[p].records) EmitRecord(out, r);
                // Comes after the records of the pool, as it does in the file.
                EmitTerminator(out, p);
                out << YAML::EndSeq;
            }
            out << YAML::EndMap;
        }
        if (!image_.blocks.empty()) {
            out << YAML::Key << "textblocks" << YAML::Value << YAML::BeginMap;
            for (size_t b = 0; b < image_.blocks.size(); ++b) {
                out << YAML::Key << b << YAML::Value << YAML::BeginSeq;
                for (int t : image_.blocks[b].texts) EmitPiece(out, t);
                out << YAML::EndSeq;
            }
            out << YAML::EndMap;
        }
        EmitSizes(out, "ignored-pool-sizes", image_.poolSizeTail);
        EmitSizes(out, "ignored-text-sizes", image_.headSizeTail);
        if (!image_.trailing.empty())
            out << YAML::Key << "trailing" << YAML::Value << YAML::DoubleQuoted
                << HexOf(image_.trailing);
        out << YAML::EndMap;
        return std::string(out.c_str()) + "\n";
    }

  private:
    // True if some description, entry or pool link still holds a raw value after resolving. A raw
    // zero in an entry means no label and does not count.
    bool HasStoredReferences() const {
        for (const ImageRecord& r : image_.records) {
            if (r.descr.kind == ImageRef::Kind::Raw)
                return true;
            for (const ImageEntry& e : r.entries) {
                if (EntryReference(e.type) && HasLabel(e.ref) && e.ref.kind == ImageRef::Kind::Raw)
                    return true;
            }
        }
        for (const ImagePool& p : image_.pools) {
            if (p.end.isLink() && p.end.link.kind == ImageRef::Kind::Raw)
                return true;
        }
        return false;
    }

    // --- names ---

    std::string Unique(std::string base) {
        // YAML reads a plain "null" as no value at all.
        if (base.empty() || base == "null")
            base = "r" + base;
        // The first user gets the plain name, later ones a number: "kbd-us", then "kbd-us-2".
        // Records, texts and terminators share one set of used names, so an id stands for one
        // thing in the whole source.
        std::string id = base;
        for (int k = 2; used_.count(id); ++k) id = base + "-" + std::to_string(k);
        used_.insert(id);
        return id;
    }

    // Gives ids to what is referenced and to nothing else; the emit methods write an id only where
    // they find one. Because all references are gathered here, the later lookups with at() find
    // their name.
    void NameThings() {
        // Sets, so that a target used many times is named once, and names are handed out in index
        // order.
        std::set<int> records, texts, terminators;
        for (const ImageRecord& r : image_.records) {
            if (r.descr.kind == ImageRef::Kind::Text)
                texts.insert(r.descr.index);
            for (const ImageEntry& e : r.entries) {
                if (e.ref.kind == ImageRef::Kind::Record)
                    records.insert(e.ref.index);
                if (e.ref.kind == ImageRef::Kind::Text)
                    texts.insert(e.ref.index);
            }
        }
        for (const ImagePool& p : image_.pools) {
            if (!p.end.isLink())
                continue;
            if (p.end.link.kind == ImageRef::Kind::Record)
                records.insert(p.end.link.index);
            if (p.end.link.kind == ImageRef::Kind::Terminator)
                terminators.insert(p.end.link.index);
        }
        for (int t : texts) {
            const ImagePlace& at = layout_.texts[static_cast<size_t>(t)];
            // The text at offset 120 of block 0 becomes "t0-120".
            textIds_[t] = Unique("t" + std::to_string(at.block) + "-" + std::to_string(at.offset));
        }
        for (int p : terminators) terminatorIds_[p] = Unique("end-of-pool-" + std::to_string(p));
        for (int r : records) {
            std::string base;
            // Letters become lower case, digits stay, blanks vanish, and a run of other characters
            // becomes one dash, with none at either end. The part "KBD-US" gives "kbd-us" and "A
            // /B" gives "a-b". A part without letters or digits leaves an empty base, which Unique
            // turns into "r".
            for (uint8_t c : image_.records[static_cast<size_t>(r)].part) {
                if (c >= 'A' && c <= 'Z')
                    base += static_cast<char>(c - 'A' + 'a');
                else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                    base += static_cast<char>(c);
                else if (c != ' ' && !base.empty() && base.back() != '-')
                    base += '-';
            }
            while (!base.empty() && base.back() == '-') base.pop_back();
            recordIds_[r] = Unique(base);
        }
    }

    // --- fields ---

    // A fixed-width field: the text without its trailing blanks when that pads back to the same
    // bytes, hex otherwise.
    void Field(YAML::Emitter& out, const char* key, ByteSpan bytes, Charset cs) {
        out << YAML::Key << key << YAML::Value;
        FieldValue(out, bytes, cs);
    }

    void FieldValue(YAML::Emitter& out, ByteSpan bytes, Charset cs) {
        // Only trailing blanks are removed, as padding restores them: a seven-byte field holding
        // "KBD" and four blanks is written as "KBD". An all-blank field becomes an empty string.
        size_t n = bytes.size();
        while (n > 0 && bytes[n - 1] == ' ') --n;
        ByteSpan text = bytes.first(n);
        if (Printable(text, cs)) {
            out << YAML::DoubleQuoted << Utf8(text, cs);
        } else {
            // The hex covers the whole field with its trailing blanks, not the shortened text.
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "hex" << YAML::Value
                << YAML::DoubleQuoted << HexOf(bytes) << YAML::EndMap;
        }
    }

    // A text of its exact length.
    void ExactText(YAML::Emitter& out, const char* key, ByteSpan bytes, Charset cs) {
        // Trailing blanks stay, since nothing pads this text again. For unprintable bytes the key
        // itself changes to "hex", so the caller must have a map open.
        if (Printable(bytes, cs)) {
            out << YAML::Key << key << YAML::Value << YAML::DoubleQuoted << Utf8(bytes, cs);
        } else {
            out << YAML::Key << "hex" << YAML::Value << YAML::DoubleQuoted << HexOf(bytes);
        }
    }

    // The 30 characters a text reference designates.
    ByteSpan TextAt(const ImageRef& ref) const {
        // Read from the laid-out bytes and not from the piece, because a piece is shorter than 30
        // bytes when another reference begins inside it. The reference must already be resolved to
        // a text.
        const ImagePlace& at = layout_.texts[static_cast<size_t>(ref.index)];
        size_t start = layout_.blockStart[static_cast<size_t>(at.block)] + at.offset;
        return ByteSpan(bytes_).subspan(start, kTextChars);
    }

    void TextRef(YAML::Emitter& out, const char* key, const ImageRef& ref) {
        out << YAML::Key << key << YAML::Value;
        TextValue(out, ref);
    }

    static void StoredValue(YAML::Emitter& out, uint32_t v) {
        out << YAML::Flow << YAML::BeginMap << YAML::Key << "stored" << YAML::Value << v
            << YAML::EndMap;
    }

    // A raw reference is written as its stored number. A resolved one is an id in the explicit
    // form and the text itself in the authoring form.
    void TextValue(YAML::Emitter& out, const ImageRef& ref) {
        if (ref.kind == ImageRef::Kind::Raw) {
            StoredValue(out, ref.raw);
        } else if (explicit_) {
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "ref" << YAML::Value
                << textIds_.at(ref.index) << YAML::EndMap;
        } else {
            FieldValue(out, TextAt(ref), Charset::Cp437);
        }
    }

    // --- records and entries ---

    void EmitRecord(YAML::Emitter& out, int index) {
        const ImageRecord& r = image_.records[static_cast<size_t>(index)];
        out << YAML::BeginMap;
        // Present only when an entry or a link refers to this record.
        if (auto it = recordIds_.find(index); it != recordIds_.end())
            out << YAML::Key << "id" << YAML::Value << it->second;
        out << YAML::Key << "type" << YAML::Value;
        // A type without a known name is written as its number.
        if (std::string_view name = RecordTypeName(r.type); !name.empty())
            out << std::string(name);
        else
            out << r.type;
        Field(out, "part", r.part, Charset::Cp1252);
        TextRef(out, "descr", r.descr);
        if (!r.entries.empty()) {
            out << YAML::Key << "entries" << YAML::Value << YAML::BeginSeq;
            const bool textRecord = IsTextGroup(r.type);
            for (const ImageEntry& e : r.entries) EmitEntry(out, e, r.type, textRecord);
            out << YAML::EndSeq;
        }
        if (!r.extra.empty())
            out << YAML::Key << "extra" << YAML::Value << YAML::DoubleQuoted << HexOf(r.extra);
        out << YAML::EndMap;
    }

    // A resolved text is a label. An unresolved value is one only if it is not zero.
    static bool HasLabel(const ImageRef& ref) {
        return ref.kind == ImageRef::Kind::Text || ref.raw != 0;
    }

    // The kind an entry is written as, and how many payload bytes its named fields take.
    struct Shape {
        std::string_view key;
        size_t fixed = 0;  // payload bytes the fields take; the rest is extra
    };

    // Picks the named form of an entry, or none when the named fields could not give back its
    // bytes; EmitEntry then writes the type and the payload in hex.
    static std::optional<Shape> ShapeOf(const ImageEntry& e, bool textRecord) {
        const size_t n = e.payload.size();
        // In a text record, an entry that has no reference and at least two payload bytes is a
        // numbered text. Its text runs to the end of the payload, so nothing is left over as
        // extra.
        if (textRecord && !EntryReference(e.type) && n >= 2)
            return Shape{"ntext", n};
        const EntryTypeInfo* info = FindEntryType(e.type);
        // A payload shorter than the fields of its kind cannot be read field by field.
        if (!info || n < info->fields)
            return std::nullopt;
        // A card or device descriptor has no label: the source cannot give those bytes.
        const bool unlabelled =
            info->kind == EntryKind::NeedBay || info->kind == EntryKind::NeedSlot;
        // For these two kinds the label bytes must be zero to use the named form. Otherwise they
        // would be lost, so the entry is written in hex.
        if (unlabelled && !AllZero(ByteSpan(e.payload).subspan(18, 4)))
            return std::nullopt;
        return Shape{info->key, info->fields};
    }

    void EmitEntry(YAML::Emitter& out, const ImageEntry& e, uint16_t ownerType, bool textRecord) {
        std::optional<Shape> shape = ShapeOf(e, textRecord);
        ByteSpan payload(e.payload);
        // The general form for unknown types and payloads that do not fit. It gives all payload
        // bytes, so no extra key is needed.
        if (!shape) {
            out << YAML::Flow << YAML::BeginMap;
            out << YAML::Key << "type" << YAML::Value << e.type;
            if (e.qty != 1)
                out << YAML::Key << "qty" << YAML::Value << e.qty;
            out << YAML::Key << "data" << YAML::Value << YAML::DoubleQuoted << HexOf(payload);
            out << YAML::EndMap;
            return;
        }
        // A numbered text takes its record's type; a differing type has to be written out.
        const bool typeKey = shape->key == "ntext" && e.type != ownerType;
        // The bytes beyond the named fields; ShapeOf has made sure the payload is at least that
        // long.
        ByteSpan extra = payload.subspan(shape->fixed);
        // An entry with a single key is written as a block map, and one with further keys goes on
        // one line. This affects the look, not the meaning.
        if (e.qty == 1 && extra.empty() && !typeKey)
            out << YAML::BeginMap;
        else
            out << YAML::Flow << YAML::BeginMap;
        out << YAML::Key << std::string(shape->key) << YAML::Value;
        EmitKindValue(out, e, *shape);
        if (typeKey)
            out << YAML::Key << "type" << YAML::Value << e.type;
        if (e.qty != 1)
            out << YAML::Key << "qty" << YAML::Value << e.qty;
        if (!extra.empty())
            out << YAML::Key << "extra" << YAML::Value << YAML::DoubleQuoted << HexOf(extra);
        out << YAML::EndMap;
    }

    // Writes the value after the entry's key. The shape must come from ShapeOf for the same entry,
    // which guarantees the payload length and, for shapes other than "ntext", a known entry type.
    void EmitKindValue(YAML::Emitter& out, const ImageEntry& e, const Shape& shape) {
        ByteSpan p(e.payload);
        if (shape.key == "ntext") {
            // The first two payload bytes hold the number, and the text is the rest at its exact
            // length.
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "number" << YAML::Value
                << LoadU16(p.data());
            ExactText(out, "text", p.subspan(2), Charset::Cp1252);
            out << YAML::EndMap;
            return;
        }
        switch (FindEntryType(e.type)->kind) {
            case EntryKind::Excl:
            case EntryKind::Option:
            case EntryKind::Include:
                // A resolved target has an id, because NameThings named the records that entries
                // refer to.
                if (e.ref.kind == ImageRef::Kind::Raw)
                    StoredValue(out, e.ref.raw);
                else
                    out << recordIds_.at(e.ref.index);
                return;
            case EntryKind::Text:
                TextValue(out, e.ref);
                return;
            case EntryKind::ExclReq:
            case EntryKind::Category:
            case EntryKind::CatOnly:
                // The key alone says everything about these kinds, so the value is a plain true.
                out << true;
                return;
            case EntryKind::ValidSys:
            case EntryKind::InvalidSys:
            case EntryKind::Excludes:
            case EntryKind::Help:
                FieldValue(out, p.first(7), Charset::Cp1252);
                return;
            case EntryKind::MaxCount:
                out << static_cast<unsigned>(p[0]);
                return;
            case EntryKind::Slots:
            case EntryKind::NeedSlot: {
                out << YAML::Flow << YAML::BeginMap;
                // The fields follow each other in the payload: kind at 0, count at 2, width at 4,
                // size at 8, attributes at 9 to 14 and reserved bytes at 15 to 17.
                out << YAML::Key << "count" << YAML::Value << LoadU16(p.data() + 2);
                out << YAML::Key << "width" << YAML::Value << LoadS32(p.data() + 4);
                Field(out, "size", p.subspan(8, 1), Charset::Cp1252);
                Field(out, "attrs", p.subspan(9, 6), Charset::Cp1252);
                // Left out when it has the usual value 1. The same goes for the reserved bytes
                // below when they are zero, so the common entry stays short.
                if (LoadU16(p.data()) != 1)
                    out << YAML::Key << "kind" << YAML::Value << LoadU16(p.data());
                if (!AllZero(p.subspan(15, 3)))
                    out << YAML::Key << "reserved" << YAML::Value << YAML::DoubleQuoted
                        << HexOf(p.subspan(15, 3));
                // Both kinds share this layout, but only ET_SLOTS can carry a label.
                if (e.type == Code(EntType::ET_SLOTS) && HasLabel(e.ref)) {
                    out << YAML::Key << "label" << YAML::Value;
                    TextValue(out, e.ref);
                }
                out << YAML::EndMap;
                return;
            }
            case EntryKind::Bays:
            case EntryKind::NeedBay: {
                // Tells the two kinds apart: ET_BAYS uses the plural keys and may have a label,
                // the other uses the singular keys.
                const bool bays = e.type == Code(EntType::ET_BAYS);
                out << YAML::Flow << YAML::BeginMap;
                out << YAML::Key << "count" << YAML::Value << LoadU16(p.data() + 2);
                Field(out, bays ? "widths" : "width", p.subspan(4, 4), Charset::Cp1252);
                Field(out, bays ? "heights" : "height", p.subspan(8, 4), Charset::Cp1252);
                Field(out, "attrs", p.subspan(12, 6), Charset::Cp1252);
                // The usual value here is 2, where the slot kinds have 1.
                if (LoadU16(p.data()) != 2)
                    out << YAML::Key << "kind" << YAML::Value << LoadU16(p.data());
                if (bays && HasLabel(e.ref)) {
                    out << YAML::Key << "label" << YAML::Value;
                    TextValue(out, e.ref);
                }
                out << YAML::EndMap;
                return;
            }
        }
    }

    // --- text records ---

    // The builder's text records at the end of pool 7, taken off the list; empty when the
    // texts are not laid out the builder's way.
    std::vector<int> SplitTextRecords(std::vector<int>& pool7) {
        // Walks back from the end of the pool, so a builder-like record followed by an ordinary
        // one stays in the list.
        size_t start = pool7.size();
        while (start > 0 && IsBuilderTextRecord(pool7[start - 1])) --start;
        std::vector<int> run(pool7.begin() + static_cast<std::ptrdiff_t>(start), pool7.end());
        // The builder writes the groups in order, each number once.
        std::set<std::pair<uint16_t, uint16_t>> seen;
        uint16_t last = 0;
        for (int r : run) {
            const ImageRecord& rec = image_.records[static_cast<size_t>(r)];
            // Types may repeat, since a group can span several records, but they may not go down.
            // On a return here the pool's list is still whole, and its records are written like
            // the others.
            if (rec.type < last)
                return {};
            last = rec.type;
            for (const ImageEntry& e : rec.entries) {
                // Reading the number is possible because IsBuilderTextRecord has required at least
                // two payload bytes.
                if (!seen.insert({rec.type, LoadU16(e.payload.data())}).second)
                    return {};
            }
        }
        // Shortened only after all checks have passed, so a record lands either in the list or in
        // the returned run.
        pool7.resize(start);
        return run;
    }

    // True if the record holds nothing that the "texts" section could not express: the group's own
    // part and description, no extra bytes, and plain entries of the record's type. A record
    // without entries is refused, as no text would bring it back.
    bool IsBuilderTextRecord(int index) const {
        const ImageRecord& r = image_.records[static_cast<size_t>(index)];
        const TextGroupInfo* g = FindTextGroup(r.type);
        if (!g || !r.extra.empty() || r.entries.empty())
            return false;
        if (PartField(g->part) != r.part)
            return false;
        // Compared over the full 30 characters, so the group's description is padded to that width
        // first. Auto has already ruled out raw descriptions, which TextAt could not follow.
        const Bytes descr = Padded(g->descr, kTextChars);
        ByteSpan at = TextAt(r.descr);
        if (!std::equal(at.begin(), at.end(), descr.begin()))
            return false;
        for (const ImageEntry& e : r.entries) {
            if (e.type != r.type || e.qty != 1 || e.payload.size() < 2)
                return false;
        }
        return true;
    }

    void EmitTexts(YAML::Emitter& out, const std::vector<int>& records) {
        out << YAML::Key << "texts" << YAML::Value << YAML::BeginMap;
        // Zero means that no group's map is open yet.
        uint16_t open = 0;
        for (int r : records) {
            const ImageRecord& rec = image_.records[static_cast<size_t>(r)];
            // Consecutive records of one type share a map. As SplitTextRecords allows only rising
            // types, each group name appears once.
            if (rec.type != open) {
                if (open)
                    out << YAML::EndMap;
                out << YAML::Key << std::string(TextGroupName(rec.type)) << YAML::Value
                    << YAML::BeginMap;
                open = rec.type;
            }
            for (const ImageEntry& e : rec.entries) {
                ByteSpan p(e.payload);
                out << YAML::Key << LoadU16(p.data()) << YAML::Value;
                ByteSpan text = p.subspan(2);
                if (Printable(text, Charset::Cp1252))
                    out << YAML::DoubleQuoted << Utf8(text, Charset::Cp1252);
                else
                    out << YAML::Flow << YAML::BeginMap << YAML::Key << "hex" << YAML::Value
                        << YAML::DoubleQuoted << HexOf(text) << YAML::EndMap;
            }
        }
        if (open)
            out << YAML::EndMap;
        out << YAML::EndMap;
    }

    // --- layout ---

    // The records of each pool that the source names, following the builder's links into
    // spare pools; nullopt when the pools are not laid out the builder's way.
    std::optional<std::vector<std::vector<int>>> SourcePools() const {
        // With ten pools where 3 links to 8 and 8 to 9, there are eight lists, and list 3 holds
        // the records of pools 3, 8 and 9 in that order.
        const size_t n = image_.pools.size();
        // Marks the pools that some link leads into.
        std::vector<bool> continued(n, false);
        for (const ImagePool& p : image_.pools) {
            if (!p.end.isLink())
                continue;
            if (p.end.link.kind != ImageRef::Kind::Record)
                return std::nullopt;
            const ImagePlace& at = layout_.records[static_cast<size_t>(p.end.link.index)];
            // A link has to lead to the first record of a pool, and no two links to the same pool;
            // otherwise the records cannot be joined into one list.
            if (at.offset != 0 || continued[static_cast<size_t>(at.block)])
                return std::nullopt;
            continued[static_cast<size_t>(at.block)] = true;
        }
        // The pools before the first continued one are those the source names. Later pools must be
        // reached by links.
        size_t sources = 0;
        while (sources < n && !continued[sources]) ++sources;
        std::vector<bool> seen(n, false);
        std::vector<std::vector<int>> lists(sources);
        for (size_t s = 0; s < sources; ++s) {
            size_t p = s;
            // Follows the chain that starts at pool s and appends the records of each pool on the
            // way, until a plain end is met.
            for (;;) {
                if (seen[p])
                    return std::nullopt;
                seen[p] = true;
                const ImagePool& pool = image_.pools[p];
                lists[s].insert(lists[s].end(), pool.records.begin(), pool.records.end());
                if (pool.end.isLink()) {
                    // The authoring form has no place for an unusual length, count, part or tail,
                    // so a link that has one rules the form out.
                    if (pool.end.recLen != 17 || pool.end.count != 0 || !BlankPart(pool.end.part) ||
                        !pool.tail.empty())
                        return std::nullopt;
                    p = static_cast<size_t>(
                        layout_.records[static_cast<size_t>(pool.end.link.index)].block);
                    continue;
                }
                if (pool.end.recLen != 17 || pool.end.type != kRecEnd ||
                    pool.tail != DefaultEndTail())
                    return std::nullopt;
                break;
            }
        }
        // A pool that no chain has reached, such as one of two that link to each other, would be
        // lost.
        if (std::find(seen.begin(), seen.end(), false) != seen.end())
            return std::nullopt;
        // Ignored sizes and trailing bytes can be written in the explicit form only.
        if (!image_.poolSizeTail.empty() || !image_.headSizeTail.empty() ||
            !image_.trailing.empty())
            return std::nullopt;
        return lists;
    }

    // Writes the short form when the terminator has nothing unusual and no id, and otherwise a map
    // that names just the values that differ from the usual ones.
    void EmitTerminator(YAML::Emitter& out, size_t p) {
        const ImagePool& pool = image_.pools[p];
        const ImageTerminator& t = pool.end;
        // There is an id only if a link designates this terminator.
        auto id = terminatorIds_.find(static_cast<int>(p));
        if (t.isLink()) {
            const bool stored = t.link.kind == ImageRef::Kind::Raw;
            std::string target;
            if (t.link.kind == ImageRef::Kind::Record)
                target = recordIds_.at(t.link.index);
            if (t.link.kind == ImageRef::Kind::Terminator)
                target = terminatorIds_.at(t.link.index);
            // The bare target has no room for an id or a stored number, so either one calls for
            // the longer form, even when the other values are usual.
            if (!stored && id == terminatorIds_.end() && t.recLen == 17 && t.count == 0 &&
                BlankPart(t.part) && pool.tail.empty()) {
                out << YAML::BeginMap << YAML::Key << "link" << YAML::Value << target
                    << YAML::EndMap;
                return;
            }
            out << YAML::BeginMap << YAML::Key << "link" << YAML::Value << YAML::Flow
                << YAML::BeginMap;
            out << YAML::Key << "to" << YAML::Value;
            if (stored)
                StoredValue(out, t.link.raw);
            else
                out << target;
            if (id != terminatorIds_.end())
                out << YAML::Key << "id" << YAML::Value << id->second;
            if (t.recLen != 17)
                out << YAML::Key << "reclen" << YAML::Value << t.recLen;
            if (t.count != 0)
                out << YAML::Key << "count" << YAML::Value << t.count;
            if (!BlankPart(t.part))
                Field(out, "part", t.part, Charset::Cp1252);
            if (!pool.tail.empty())
                out << YAML::Key << "tail" << YAML::Value << YAML::DoubleQuoted << HexOf(pool.tail);
            out << YAML::EndMap << YAML::EndMap;
            return;
        }
        // The usual end is a single word in the list. Changing what counts as usual here must go
        // together with what the compiler fills in, or the dump no longer matches the file.
        if (id == terminatorIds_.end() && t.recLen == 17 && t.type == kRecEnd &&
            pool.tail == DefaultEndTail()) {
            out << "end";
            return;
        }
        out << YAML::BeginMap << YAML::Key << "end" << YAML::Value << YAML::Flow << YAML::BeginMap;
        if (id != terminatorIds_.end())
            out << YAML::Key << "id" << YAML::Value << id->second;
        if (t.recLen != 17)
            out << YAML::Key << "reclen" << YAML::Value << t.recLen;
        if (t.type != kRecEnd)
            out << YAML::Key << "type" << YAML::Value << YAML::Hex << t.type;
        if (pool.tail != DefaultEndTail())
            out << YAML::Key << "tail" << YAML::Value << YAML::DoubleQuoted << HexOf(pool.tail);
        out << YAML::EndMap << YAML::EndMap;
    }

    // Pieces are written at their exact length, including those no reference uses and which have
    // no id. A piece that changed its length would move all texts behind it in the block.
    void EmitPiece(YAML::Emitter& out, int t) {
        const Bytes& bytes = image_.texts[static_cast<size_t>(t)].bytes;
        out << YAML::Flow << YAML::BeginMap;
        if (auto id = textIds_.find(t); id != textIds_.end())
            out << YAML::Key << "id" << YAML::Value << id->second;
        ExactText(out, "text", bytes, Charset::Cp437);
        out << YAML::EndMap;
    }

    static void EmitSizes(YAML::Emitter& out, const char* key, const std::vector<uint32_t>& sizes) {
        if (sizes.empty())
            return;
        out << YAML::Key << key << YAML::Value << YAML::Flow << YAML::BeginSeq;
        for (uint32_t s : sizes) out << s;
        out << YAML::EndSeq;
    }

    // A reference, so the image must outlive the writer.
    const CatalogueImage& image_;
    // The image laid out as file bytes; TextAt reads the texts from here with the help of the
    // layout.
    Bytes bytes_;
    ImageLayout layout_;
    bool laidOut_ = false;
    std::string why_;
    // Set by Auto and Explicit at their start and read by TextValue, so one writer can produce
    // both forms in turn.
    bool explicit_ = false;
    std::set<std::string> used_;
    std::map<int, std::string> recordIds_;
    std::map<int, std::string> textIds_;
    std::map<int, std::string> terminatorIds_;
};

}  // namespace

// On failure the error is set and the image may be partly filled, so use it only when the result
// is true.
bool ReadImage(ByteSpan file, CatalogueImage& image, std::string& error) {
    ImageReader reader(file, image);
    return reader.Run(error);
}

bool DumpCatalogue(ByteSpan file, std::string& source, std::string& error) {
    CatalogueImage image;
    if (!ReadImage(file, image, error))
        return false;
    SourceWriter writer(image);
    if (!writer.laidOut()) {
        error = "the file read cannot be laid out again: " + writer.why();
        return false;
    }
    // Compiles the text and compares the result with the file. Both ends are passed to the
    // comparison, so a difference in length counts as well. The compiler's diagnostics are
    // dropped, since a failure here only means that this form will not do.
    auto same = [&](const std::string& text) {
        Bytes back;
        std::vector<SourceDiagnostic> errors;
        return CompileCatalogue(text, back, errors) &&
               std::equal(back.begin(), back.end(), file.begin(), file.end());
    };
    // The short form is preferred, but only when it gives the same bytes. Layouts that slip past
    // the checks in Auto are caught here and fall through to the explicit form.
    if (std::optional<std::string> text = writer.Auto(); text && same(*text)) {
        source = *text;
        return true;
    }
    source = writer.Explicit();
    // The explicit form is held to the same test. When it fails, the source already holds the
    // rejected text, so callers must go by the return value.
    if (!same(source)) {
        error = "the dump does not compile back to the same file";
        return false;
    }
    return true;
}

}  // namespace zemo
