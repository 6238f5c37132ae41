#include "refdata/catalogue.h"

#include <cstring>
#include <vector>

#include "common/atomicfile.h"
#include "refdata/codepage.h"

namespace zemo {

std::optional<EntryRefSite> EntryReference(uint16_t entType) {
    switch (entType) {
        case 0: case 1: case 2: case 3: case 4: case 309: case 310:
            return EntryRefSite{BlockKind::Pool, ent::Payload, false};
        case 308:
            return EntryRefSite{BlockKind::Text, ent::Payload, false};
        case 317: case 328:
            return EntryRefSite{BlockKind::Text, ent::ResLabel, true};
        default:
            return std::nullopt;
    }
}

namespace {

constexpr uint32_t kTextKindBit = 0x40000000u;

uint32_t Encode(BlockKind kind, uint16_t block, uint16_t offset) {
    return kRelocatedTag | (kind == BlockKind::Text ? kTextKindBit : 0u) |
           (static_cast<uint32_t>(block) << 16) | offset;
}

// One relocation pass over a loaded file. Every check that fails makes the whole load fail
// with code 1: a malformed catalogue is never half-accepted.
class Relocator {
public:
    Relocator(std::array<Bytes, kBlockSlots>& pools, int poolCount,
              const std::array<Bytes, kBlockSlots>& heads, int headCount)
        : pools_(pools), poolCount_(poolCount), heads_(heads), headCount_(headCount) {}

    bool Run() {
        starts_.resize(static_cast<size_t>(poolCount_));
        ordinary_.resize(static_cast<size_t>(poolCount_));
        terminators_.assign(static_cast<size_t>(poolCount_), Terminator{});
        for (int i = 0; i < poolCount_; ++i) {
            if (!WalkPool(i)) return false;
        }
        return CheckRecordRefs() && CheckLinkChains();
    }

private:
    struct PendingRef {
        uint16_t block;
        uint16_t offset;
        bool linkTarget;  // links may lead to any record start, entries only to ordinary ones
    };
    struct Terminator {
        bool isLink = false;
        uint16_t targetPool = 0;
    };

    bool WalkPool(int p) {
        Bytes& pool = pools_[static_cast<size_t>(p)];
        const size_t size = pool.size();
        starts_[static_cast<size_t>(p)].assign(size, false);
        ordinary_[static_cast<size_t>(p)].assign(size, false);
        size_t pos = 0;
        for (;;) {
            if (pos + 4 > size) return false;  // the pool ends without an end record
            uint8_t* r = pool.data() + pos;
            uint16_t type = LoadU16(r + rec::RecType);
            starts_[static_cast<size_t>(p)][pos] = true;
            if (type >= kRecEnd) return true;
            if (pos + kRecordHeaderBytes > size) return false;
            if (type == kRecLink) {
                uint32_t v = LoadU32(r + rec::Descr);
                if (!Relocate(r + rec::Descr, BlockKind::Pool, 0, true)) return false;
                terminators_[static_cast<size_t>(p)] = {true, GetIndex(v)};
                return true;
            }
            uint16_t recLen = LoadU16(r + rec::RecLen);
            if (recLen < kRecordHeaderBytes || pos + recLen > size) return false;
            ordinary_[static_cast<size_t>(p)][pos] = true;
            if (!Relocate(r + rec::Descr, BlockKind::Text, kDescrBytes, false)) return false;
            if (!WalkEntries(r, recLen)) return false;
            pos += recLen;
        }
    }

    bool WalkEntries(uint8_t* r, uint16_t recLen) {
        size_t at = kRecordHeaderBytes;
        for (uint16_t k = 0, n = LoadU16(r + rec::EntryCount); k < n; ++k) {
            if (at + ent::Payload > recLen) return false;
            uint8_t* e = r + at;
            uint16_t entLen = LoadU16(e + ent::EntLen);
            if (entLen < ent::Payload || at + entLen > recLen) return false;
            if (auto site = EntryReference(LoadU16(e + ent::EntType))) {
                if (site->offset + 4 > entLen) return false;
                uint8_t* slot = e + site->offset;
                bool none = site->zeroMeansNone && LoadU32(slot) == 0;
                size_t need = site->kind == BlockKind::Text ? kDescrBytes : 0;
                if (!none && !Relocate(slot, site->kind, need, false)) return false;
            }
            at += entLen;
        }
        return true;
    }

    // Checks a stored reference and rewrites it in place. Text references must leave room for
    // `textBytes` characters; pool references are checked once every pool has been walked.
    bool Relocate(uint8_t* slot, BlockKind kind, size_t textBytes, bool linkTarget) {
        uint32_t v = LoadU32(slot);
        uint16_t block = GetIndex(v);
        uint16_t offset = GetOffset(v);
        if (v / kRefDivisor >= kBlockSlots) return false;
        if (kind == BlockKind::Text) {
            if (block >= headCount_) return false;
            if (size_t{offset} + textBytes > heads_[block].size()) return false;
            if (offset >= heads_[block].size()) return false;
        } else {
            if (block >= poolCount_ || offset >= pools_[block].size()) return false;
            pending_.push_back({block, offset, linkTarget});
        }
        StoreU32(slot, Encode(kind, block, offset));
        return true;
    }

    // A record reference must designate a record that its own pool's walk reached (and so
    // relocated); references into the middle of a record, or past a link, are refused.
    bool CheckRecordRefs() const {
        for (const PendingRef& ref : pending_) {
            const auto& marks = ref.linkTarget ? starts_ : ordinary_;
            if (!marks[ref.block][ref.offset]) return false;
        }
        return true;
    }

    // Every record of a pool leads on to that pool's own terminator, so a chain can only loop
    // through the links between pools. Follow them from each pool and refuse a cycle.
    bool CheckLinkChains() const {
        for (int start = 0; start < poolCount_; ++start) {
            int p = start;
            for (int steps = 0;; ++steps) {
                const Terminator& t = terminators_[static_cast<size_t>(p)];
                if (!t.isLink) break;
                if (steps > poolCount_) return false;
                p = t.targetPool;
            }
        }
        return true;
    }

    std::array<Bytes, kBlockSlots>& pools_;
    int poolCount_;
    const std::array<Bytes, kBlockSlots>& heads_;
    int headCount_;
    std::vector<std::vector<bool>> starts_;
    std::vector<std::vector<bool>> ordinary_;
    std::vector<Terminator> terminators_;
    std::vector<PendingRef> pending_;
};

}  // namespace

int Catalogue::Fail(int16_t& initError, int16_t code) {
    initError = code;
    loaded_ = false;
    return 8;
}

int Catalogue::GetSystems(const std::string& directory, int16_t& initError) {
    Clear();
    std::optional<Bytes> file = ReadWholeFile(directory + "zemow.cfg");
    if (!file) return Fail(initError, 0);
    return Load(*file, initError);
}

int Catalogue::Load(ByteSpan file, int16_t& initError) {
    Clear();
    ByteReader in(file);
    ByteSpan version = in.bytes(5);
    release_ = in.u16();
    uint32_t poolSize[kBlockSlots];
    uint32_t headSize[kBlockSlots];
    for (uint32_t& s : poolSize) s = in.u32();
    for (uint32_t& s : headSize) s = in.u32();
    if (!in.ok()) return Fail(initError, 1);
    if (std::memcmp(version.data(), kCfgVersion, 5) != 0 || release_ < kMinRelease)
        return Fail(initError, 2);

    auto readBlocks = [&](const uint32_t* sizes, std::array<Bytes, kBlockSlots>& blocks,
                          int& count) {
        for (count = 0; count < kBlockSlots && sizes[count] != 0; ++count) {
            if (sizes[count] > 0xFFFF) return false;
            ByteSpan b = in.bytes(sizes[count]);
            if (!in.ok()) return false;
            blocks[static_cast<size_t>(count)].assign(b.begin(), b.end());
        }
        return true;
    };
    if (!readBlocks(poolSize, pools_, poolCount_)) return Fail(initError, 1);
    if (!readBlocks(headSize, heads_, headCount_)) return Fail(initError, 1);
    for (int i = 0; i < headCount_; ++i) {
        Bytes& h = heads_[static_cast<size_t>(i)];
        ExtASCIItoANSI(h.data(), static_cast<uint32_t>(h.size()));
    }

    Relocator relocator(pools_, poolCount_, heads_, headCount_);
    if (!relocator.Run()) return Fail(initError, 1);
    loaded_ = true;
    return 0;
}

void Catalogue::Clear() {
    for (Bytes& b : pools_) Bytes().swap(b);
    for (Bytes& b : heads_) Bytes().swap(b);
    poolCount_ = headCount_ = 0;
    release_ = 0;
    loaded_ = false;
}

std::span<const uint8_t> Catalogue::pool(int i) const {
    if (i < 0 || i >= poolCount_) return {};
    return pools_[static_cast<size_t>(i)];
}

std::span<const uint8_t> Catalogue::head(int i) const {
    if (i < 0 || i >= headCount_) return {};
    return heads_[static_cast<size_t>(i)];
}

const uint8_t* Catalogue::Resolve(const uint8_t* slot) const {
    uint32_t v = LoadU32(slot);
    if ((v & kRelocatedTag) == 0) return nullptr;
    uint16_t block = static_cast<uint16_t>((v >> 16) & 0x3FFF);
    uint16_t offset = static_cast<uint16_t>(v & 0xFFFF);
    const auto& blocks = (v & kTextKindBit) ? heads_ : pools_;
    int count = (v & kTextKindBit) ? headCount_ : poolCount_;
    if (block >= count || offset >= blocks[block].size()) return nullptr;
    return blocks[block].data() + offset;
}

}  // namespace zemo
