/*
 * Lays a CatalogueImage out and writes it as the bytes of a systems configuration file. Writer
 * works in two passes: Place gives records, terminators and texts their offsets and sums the sizes
 * of pools and blocks, then Run writes header, pools, text blocks and trailing bytes. Place must
 * run first, because the header opens with those sizes and because Resolve turns symbolic
 * references, which may point forward, into stored values taken from the finished layout. The
 * first failure puts its reason into the caller's error string and ends the run.
 */
#include "publisher/image.h"

#include <algorithm>

#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {
namespace {

constexpr size_t kSlots = kBlockSlots;

size_t EntryBytes(const ImageEntry& e) {
    return ent::Payload + e.payload.size();
}

// A link is RecLen, type, count, part and reference: 2 + 2 + 2 + 7 + 4 = 17 bytes. An end record
// is RecLen and type, 4 bytes, whatever its recLen field says. These numbers must agree with what
// WritePool writes, or the pool size in the header is wrong.
size_t TerminatorBytes(const ImageTerminator& t) {
    return t.isLink() ? 17 : 4;
}

// Good for one Run: poolBytes_ and blockBytes_ are appended to and not cleared.
class Writer {
  public:
    Writer(const CatalogueImage& image, std::string& error) : image_(image), error_(error) {}

    bool Run(Bytes& out, ImageLayout& layout) {
        layout = {};
        layout.records.assign(image_.records.size(), {});
        layout.texts.assign(image_.texts.size(), {});
        layout.terminators.assign(image_.pools.size(), {});
        if (image_.pools.size() > kSlots || image_.blocks.size() > kSlots)
            return Fail("more than 30 pools or text blocks");
        // The zero that ends the list takes a slot of its own once a tail follows. With 30 slots
        // and 8 pools, a tail may hold 30 - 1 - 8 = 21 sizes; without a tail, 30 pools fit and no
        // zero is written.
        if (image_.pools.size() + image_.poolSizeTail.size() > kSlots - 1 &&
            !image_.poolSizeTail.empty())
            return Fail("pool size list longer than 30");
        if (image_.blocks.size() + image_.headSizeTail.size() > kSlots - 1 &&
            !image_.headSizeTail.empty())
            return Fail("text block size list longer than 30");
        if (!Place(layout))
            return false;

        out.clear();
        ByteWriter w(out);
        WriteHeader(w);
        for (size_t p = 0; p < image_.pools.size(); ++p) {
            layout.poolStart.push_back(out.size());
            if (!WritePool(w, image_.pools[p], layout))
                return false;
        }
        for (size_t b = 0; b < image_.blocks.size(); ++b) {
            layout.blockStart.push_back(out.size());
            for (int t : image_.blocks[b].texts)
                w.bytes(image_.texts[static_cast<size_t>(t)].bytes);
        }
        w.bytes(image_.trailing);
        return true;
    }

  private:
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // Walks pools and blocks in file order with a running offset, checking indices on the way, so
    // the write pass can use them unchecked.
    bool Place(ImageLayout& layout) {
        for (size_t p = 0; p < image_.pools.size(); ++p) {
            uint32_t at = 0;
            if (image_.pools[p].raw) {
                // A size of 0 would end the header's list early and hide the pools after it. A
                // pool that is not raw takes at least the 4 bytes of its end record.
                if (image_.pools[p].raw->empty())
                    return Fail("pool " + std::to_string(p) + " is empty");
                // The records and the terminator of a raw pool get no place, so a reference to its
                // end fails in Resolve.
                poolBytes_.push_back(image_.pools[p].raw->size());
                continue;
            }
            for (int r : image_.pools[p].records) {
                if (r < 0 || static_cast<size_t>(r) >= image_.records.size())
                    return Fail("pool " + std::to_string(p) + " names no record");
                ImagePlace& place = layout.records[static_cast<size_t>(r)];
                // A reference holds only the record's index, so a record in two places would leave
                // it ambiguous.
                if (place.placed())
                    return Fail("a record is placed twice");
                place = {static_cast<int>(p), at};
                at += static_cast<uint32_t>(RecordBytes(image_.records[static_cast<size_t>(r)]));
            }
            layout.terminators[p] = {static_cast<int>(p), at};
            poolBytes_.push_back(at + TerminatorBytes(image_.pools[p].end) +
                                 image_.pools[p].tail.size());
        }
        for (size_t b = 0; b < image_.blocks.size(); ++b) {
            uint32_t at = 0;
            for (int t : image_.blocks[b].texts) {
                if (t < 0 || static_cast<size_t>(t) >= image_.texts.size())
                    return Fail("text block " + std::to_string(b) + " names no text");
                ImagePlace& place = layout.texts[static_cast<size_t>(t)];
                if (place.placed())
                    return Fail("a text is placed twice");
                place = {static_cast<int>(b), at};
                at += static_cast<uint32_t>(image_.texts[static_cast<size_t>(t)].bytes.size());
            }
            if (at == 0)
                return Fail("text block " + std::to_string(b) + " is empty");
            blockBytes_.push_back(at);
        }
        return true;
    }

    void WriteHeader(ByteWriter& w) {
        w.bytes(image_.version);
        w.u16(image_.release);
        WriteSizes(w, poolBytes_, image_.poolSizeTail);
        WriteSizes(w, blockBytes_, image_.headSizeTail);
    }

    // Fills exactly kSlots numbers. Two pools with a tail of {7} give size, size, 0, 7 and then
    // zeros; a full list has no zero after it.
    static void WriteSizes(ByteWriter& w, const std::vector<size_t>& sizes,
                           const std::vector<uint32_t>& tail) {
        size_t written = 0;
        for (size_t s : sizes) {
            w.u32(static_cast<uint32_t>(s));
            ++written;
        }
        if (written < kSlots) {
            w.u32(0);
            ++written;
        }
        for (uint32_t v : tail) {
            w.u32(v);
            ++written;
        }
        for (; written < kSlots; ++written) w.u32(0);
    }

    // Gives the 4 bytes to store for a reference. A record in pool 2 at offset 340 is stored as 2
    // * 100000 + 340 = 200340.
    bool Resolve(const ImageRef& ref, const ImageLayout& layout, uint32_t& value) {
        switch (ref.kind) {
            case ImageRef::Kind::Raw:
                value = ref.raw;
                return true;
            case ImageRef::Kind::Record:
                if (ref.index < 0 || static_cast<size_t>(ref.index) >= layout.records.size() ||
                    !layout.records[static_cast<size_t>(ref.index)].placed())
                    return Fail("a reference names a record that no pool holds");
                value = layout.records[static_cast<size_t>(ref.index)].Stored();
                return true;
            case ImageRef::Kind::Text:
                if (ref.index < 0 || static_cast<size_t>(ref.index) >= layout.texts.size() ||
                    !layout.texts[static_cast<size_t>(ref.index)].placed())
                    return Fail("a reference names a text that no text block holds");
                value = layout.texts[static_cast<size_t>(ref.index)].Stored();
                return true;
            case ImageRef::Kind::Terminator:
                if (ref.index < 0 || static_cast<size_t>(ref.index) >= layout.terminators.size() ||
                    !layout.terminators[static_cast<size_t>(ref.index)].placed())
                    return Fail("a reference names the end of a pool that the file lacks");
                value = layout.terminators[static_cast<size_t>(ref.index)].Stored();
                return true;
        }
        return false;
    }

    bool WritePool(ByteWriter& w, const ImagePool& pool, const ImageLayout& layout) {
        if (pool.raw) {
            w.bytes(*pool.raw);
            return true;
        }
        for (int r : pool.records) {
            if (!WriteRecord(w, image_.records[static_cast<size_t>(r)], layout))
                return false;
        }
        const ImageTerminator& t = pool.end;
        w.u16(t.recLen);
        w.u16(t.type);
        if (t.isLink()) {
            uint32_t target = 0;
            if (!Resolve(t.link, layout, target))
                return false;
            w.u16(t.count);
            w.bytes(t.part);
            w.u32(target);
        }
        w.bytes(pool.tail);
        return true;
    }

    bool WriteRecord(ByteWriter& w, const ImageRecord& r, const ImageLayout& layout) {
        // The length check also covers the 16-bit entry count below: at 6 bytes or more for each
        // entry, 65,535 bytes hold fewer than 11,000 entries.
        size_t len = RecordBytes(r);
        if (len > 0xFFFF)
            return Fail("a record is longer than 65,535 bytes");
        uint32_t descr = 0;
        if (!Resolve(r.descr, layout, descr))
            return false;
        w.u16(static_cast<uint16_t>(len));
        w.u16(r.type);
        w.u16(static_cast<uint16_t>(r.entries.size()));
        w.bytes(r.part);
        w.u32(descr);
        for (const ImageEntry& e : r.entries) {
            size_t elen = EntryBytes(e);
            if (elen > 0xFFFF)
                return Fail("an entry is longer than 65,535 bytes");
            size_t start = w.pos();
            w.u16(static_cast<uint16_t>(elen));
            w.u16(e.type);
            w.u16(e.qty);
            w.bytes(e.payload);
            // The payload goes out first and must already have room for the reference, which is
            // then written over it. The site counts from the start of the entry, header included:
            // a site of 6 needs an entry of at least 10 bytes. Offset 0 means that the type has no
            // reference.
            if (e.ref.kind != ImageRef::Kind::Raw) {
                const size_t site = EntryReference(e.type).offset;
                if (site == 0 || site + 4 > elen)
                    return Fail("entry type " + std::to_string(e.type) +
                                " has no reference at that place");
                uint32_t v = 0;
                if (!Resolve(e.ref, layout, v))
                    return false;
                w.patchU32(start + site, v);
            }
        }
        w.bytes(r.extra);
        return true;
    }

    const CatalogueImage& image_;
    std::string& error_;
    std::vector<size_t> poolBytes_;
    std::vector<size_t> blockBytes_;
};

}  // namespace

size_t RecordBytes(const ImageRecord& r) {
    size_t n = kRecordHeaderBytes + r.extra.size();
    for (const ImageEntry& e : r.entries) n += EntryBytes(e);
    return n;
}

// Together with the 4 bytes of the end record this makes 17, the default recLen. The blanks land
// at offsets 6 to 12, where a full record header has its part number.
Bytes DefaultEndTail() {
    Bytes body(13, 0);
    std::fill(body.begin() + 2, body.begin() + 2 + 7, ' ');
    return body;
}

Bytes Padded(std::string_view text, size_t width) {
    Bytes out(width, ' ');
    std::copy_n(text.begin(), std::min(width, text.size()), out.begin());
    return out;
}

std::array<uint8_t, 7> PartField(std::string_view part) {
    std::array<uint8_t, 7> out;
    out.fill(' ');
    std::copy_n(part.begin(), std::min<size_t>(7, part.size()), out.begin());
    return out;
}

// After a failure `out` may hold the beginning of a file and the layout may be half filled, so use
// them only when the result is true.
bool WriteImage(const CatalogueImage& image, Bytes& out, std::string& error, ImageLayout* layout) {
    ImageLayout local;
    Writer writer(image, error);
    return writer.Run(out, layout ? *layout : local);
}

}  // namespace zemo
