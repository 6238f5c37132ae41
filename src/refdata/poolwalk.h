#pragma once
// The walk over a pool's bytes that the catalogue check and the dump share: records in file
// order from the pool's first byte, each one framed (RecLen, EntryCount, EntLen) with its entries
// and the place of their stored reference, up to the end or link record that ends the pool. The
// walk only reads and frames; what a record, an entry or a fault means is the visitor's business.
// Also the check of a stored reference against the blocks. The loader makes the same checks in a
// loop of its own (refdata/catalogue.cpp), built for speed; the fuzz target of the catalogue
// tools holds the two to the same verdict on every file.

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/bytes.h"
#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {

struct PoolRecordAt {
    size_t offset = 0;  // in the pool
    uint16_t recLen = 0;
    uint16_t type = 0;
    uint16_t entryCount = 0;
};

struct PoolEntryAt {
    size_t offset = 0;    // in the pool
    size_t inRecord = 0;  // from the start of its record
    uint16_t index = 0;   // 0 for the first entry
    uint16_t len = 0;
    uint16_t type = 0;
    uint16_t qty = 0;
    // The type's reference site; none when the type has none or when it lies outside the entry
    // (a fault reported just before).
    EntryRefSite ref;
};

// The record that ends the walk: an end record (type 0xFFFE or above) or a link (0xFFFD), whose
// reference lies at offset 13 like a record's Descr.
struct PoolEndAt {
    size_t offset = 0;
    uint16_t type = 0;
    bool link() const { return type == kRecLink; }
};

enum class PoolFault : uint8_t {
    // Faults of the pool: the walk stops.
    NoEndRecord,     // fewer than 4 bytes are left where a record should start
    HeaderPastPool,  // a record's or link's 17 bytes run past the end of the pool
    RecLenTooShort,  // RecLen below 17
    RecordPastPool,  // RecLen runs past the end of the pool
    // Faults of an entry: a visitor may go on; the rest of the record's entries are skipped.
    EntryPastRecord,     // the entry's first 6 bytes run past the end of its record
    EntLenTooShort,      // EntLen below 6
    EntryLenPastRecord,  // EntLen runs past the end of its record
    // The type's reference lies outside the entry: a visitor may go on, and the entry is
    // visited without its reference.
    ReferenceOutsideEntry,
};

struct PoolFaultAt {
    PoolFault fault;
    size_t offset = 0;           // where the record (or the place of the missing one) starts
    PoolRecordAt record;         // as far as it was read
    const PoolEntryAt* entry{};  // for the faults of an entry: as far as it was read
};

// Walks the pool, calling the visitor's
//   bool Record(const PoolRecordAt&)                       a framed record, before its entries
//   bool Entry(const PoolRecordAt&, const PoolEntryAt&)    each framed entry
//   bool RecordEnd(const PoolRecordAt&, size_t entriesEnd) after them (offset in the record)
//   bool End(const PoolEndAt&)                             the end or link record
//   bool Fault(const PoolFaultAt&)                         true to go on where the walk can
// A false answer stops the walk. True when the walk reached the end and every answer was true.
template <class Visitor>
bool WalkPool(std::span<const uint8_t> pool, Visitor& v) {
    const size_t size = pool.size();
    size_t pos = 0;
    for (;;) {
        PoolRecordAt rec;
        rec.offset = pos;
        if (pos + 4 > size) {
            v.Fault(PoolFaultAt{PoolFault::NoEndRecord, pos, rec});
            return false;
        }
        const uint8_t* r = pool.data() + pos;
        rec.recLen = LoadU16(r + rec::RecLen);
        rec.type = LoadU16(r + rec::RecType);
        if (rec.type >= kRecEnd)
            return v.End(PoolEndAt{pos, rec.type});
        if (pos + kRecordHeaderBytes > size) {
            v.Fault(PoolFaultAt{PoolFault::HeaderPastPool, pos, rec});
            return false;
        }
        rec.entryCount = LoadU16(r + rec::EntryCount);
        if (rec.type == kRecLink)
            return v.End(PoolEndAt{pos, rec.type});
        if (rec.recLen < kRecordHeaderBytes) {
            v.Fault(PoolFaultAt{PoolFault::RecLenTooShort, pos, rec});
            return false;
        }
        if (pos + rec.recLen > size) {
            v.Fault(PoolFaultAt{PoolFault::RecordPastPool, pos, rec});
            return false;
        }
        if (!v.Record(rec))
            return false;
        size_t at = kRecordHeaderBytes;
        for (uint16_t k = 0; k < rec.entryCount; ++k) {
            PoolEntryAt e;
            e.offset = pos + at;
            e.inRecord = at;
            e.index = k;
            auto fault = [&](PoolFault f) { return v.Fault(PoolFaultAt{f, pos, rec, &e}); };
            if (at + ent::Payload > rec.recLen) {
                if (!fault(PoolFault::EntryPastRecord))
                    return false;
                break;
            }
            const uint8_t* p = r + at;
            e.len = LoadU16(p + ent::EntLen);
            e.type = LoadU16(p + ent::EntType);
            e.qty = LoadU16(p + ent::Qty);
            if (e.len < ent::Payload) {
                if (!fault(PoolFault::EntLenTooShort))
                    return false;
                break;
            }
            if (at + e.len > rec.recLen) {
                if (!fault(PoolFault::EntryLenPastRecord))
                    return false;
                break;
            }
            e.ref = EntryReference(e.type);
            if (e.ref && e.ref.offset + 4 > e.len) {
                e.ref = {};
                if (!fault(PoolFault::ReferenceOutsideEntry))
                    return false;
            }
            if (!v.Entry(rec, e))
                return false;
            at += e.len;
        }
        if (!v.RecordEnd(rec, at))
            return false;
        pos += rec.recLen;
    }
}

// A visitor to derive from that accepts everything; a visitor hides what it cares about.
struct PoolVisitor {
    bool Record(const PoolRecordAt&) { return true; }
    bool Entry(const PoolRecordAt&, const PoolEntryAt&) { return true; }
    bool RecordEnd(const PoolRecordAt&, size_t) { return true; }
    bool End(const PoolEndAt&) { return true; }
    bool Fault(const PoolFaultAt&) { return false; }
};

// --- stored references ----------------------------------------------------------------------

// A reference as stored in the file: byte `offset` of block `block` (offsets above 65,535 lie
// outside every block).
struct StoredRef {
    uint32_t value = 0;
    uint32_t block() const { return value / kRefDivisor; }
    uint32_t offset() const { return value % kRefDivisor; }
};

enum class RefFault : uint8_t {
    None,
    NoBlock,       // the block number names no block of the file
    OffsetBeyond,  // the offset is above 65,535, outside every block
    OutsideBlock,  // the designated bytes do not fit the block
};

// Whether `need` bytes (30 for a text, 1 for a record) at the reference fit one of `count`
// blocks whose sizes `sizeOf(block)` gives.
template <class SizeOf>
RefFault CheckStoredRef(StoredRef ref, size_t count, SizeOf sizeOf, size_t need) {
    if (ref.block() >= count)
        return RefFault::NoBlock;
    if (ref.offset() > 0xFFFF)
        return RefFault::OffsetBeyond;
    if (ref.offset() + need > sizeOf(ref.block()))
        return RefFault::OutsideBlock;
    return RefFault::None;
}

// What a reference of that kind designates: a 30-character text or a record's first byte.
inline size_t RefBytes(BlockKind kind) {
    return kind == BlockKind::Text ? kDescrBytes : 1;
}

}  // namespace zemo
