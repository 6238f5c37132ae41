#include "refdata/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "common/atomicfile.h"
#include "refdata/codepage.h"
#include "refdata/poolwalk.h"

namespace zemo {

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
    using Blocks = std::array<std::span<uint8_t>, kBlockSlots>;
    Relocator(const Blocks& pools, int poolCount, const Blocks& heads, int headCount)
        : pools_(pools),
          poolCount_(static_cast<uint32_t>(poolCount)),
          headCount_(static_cast<uint32_t>(headCount)) {
        // A reference to a block fits when its offset lies below the block's limit: the
        // designated bytes (a whole text, a record's first byte) end inside the block.
        size_t poolBytes = 0, words = 0;
        for (uint32_t i = 0; i < poolCount_; ++i) {
            limits_.pool[i] = Limit(pools[i].size(), RefBytes(BlockKind::Pool));
            startsAt_[i] = words;
            words += (pools[i].size() + 63) / 64;
            poolBytes += pools[i].size();
        }
        for (uint32_t i = 0; i < headCount_; ++i)
            limits_.head[i] = Limit(heads[i].size(), RefBytes(BlockKind::Text));
        starts_.assign(words, 0);
        // Every pool reference lies in an entry of at least 10 bytes, or in the link that ends
        // a pool: this many places are always enough.
        pending_ = std::make_unique_for_overwrite<PendingRef[]>(poolBytes / 10 + poolCount_);
        ends_.fill(kNoEnd);
    }

    // The checks that need every pool walked.
    bool Finish() const { return CheckRecordRefs() && CheckLinkChains(); }

    // Walks pool p from its start, checking the framing and relocating every reference.
    bool WalkPool(int p) {
        std::span<uint8_t> pool = pools_[static_cast<size_t>(p)];
        PoolRelocation walk{{},
                            limits_,
                            poolCount_,
                            headCount_,
                            pool.data(),
                            starts_.data() + startsAt_[static_cast<size_t>(p)],
                            pending_.get() + pendingCount_,
                            kNoEnd,
                            {}};
        const bool ok = zemo::WalkPool(pool, walk);
        pendingCount_ = static_cast<size_t>(walk.pending - pending_.get());
        ends_[static_cast<size_t>(p)] = walk.end;
        terminators_[static_cast<size_t>(p)] = walk.terminator;
        return ok;
    }

  private:
    // A pool reference waiting for the check of its target: block << 17 | offset << 1 |
    // whether it is a link's (links may lead to any record start, entries only to ordinary
    // records).
    using PendingRef = uint32_t;
    struct Terminator {
        bool isLink = false;
        uint16_t targetPool = 0;
    };
    struct Limits {
        std::array<uint32_t, kBlockSlots> pool{};
        std::array<uint32_t, kBlockSlots> head{};
    };
    static constexpr uint32_t kNoEnd = ~uint32_t{0};

    static uint32_t Limit(size_t size, size_t need) {
        return size >= need ? static_cast<uint32_t>(size - need + 1) : 0;
    }

    // The pool walk's visitor: every fault refuses the file. It keeps what each reference
    // needs in its own members (the rewritten bytes could otherwise alias any of them).
    struct PoolRelocation : PoolVisitor {
        const Limits& limits;
        uint32_t poolCount;
        uint32_t headCount;
        uint8_t* base;
        uint64_t* ordinary;     // the pool's record starts, a bit an offset
        PendingRef* pending;    // where the next pool reference goes
        uint32_t end = kNoEnd;  // where the end or link record lies
        Terminator terminator;

        bool Record(const PoolRecordAt& r) {
            ordinary[r.offset / 64] |= uint64_t{1} << (r.offset % 64);
            return Relocate<BlockKind::Text>(base + r.offset + rec::Descr, false);
        }
        bool Entry(const PoolRecordAt&, const PoolEntryAt& e) {
            if (!e.ref)
                return true;
            uint8_t* slot = base + e.offset + e.ref.offset;
            if (e.ref.zeroMeansNone && LoadU32(slot) == 0)
                return true;
            return e.ref.kind == BlockKind::Text ? Relocate<BlockKind::Text>(slot, false)
                                                 : Relocate<BlockKind::Pool>(slot, false);
        }
        bool End(const PoolEndAt& at) {
            end = static_cast<uint32_t>(at.offset);
            if (!at.link())
                return true;
            uint8_t* slot = base + at.offset + rec::Descr;
            const StoredRef target{LoadU32(slot)};
            if (!Relocate<BlockKind::Pool>(slot, true))
                return false;
            terminator = {true, static_cast<uint16_t>(target.block())};
            return true;
        }

        // Checks a stored reference and rewrites it in place. Text references must leave
        // room for a whole text; pool references are checked once every pool has been
        // walked. A block's limit already holds its size and what the reference needs, and
        // an offset above 65,535 lies beyond every limit.
        template <BlockKind kind>
        [[gnu::always_inline]] bool Relocate(uint8_t* slot, bool linkTarget) {
            const uint32_t stored = LoadU32(slot);
            const uint32_t block = stored / kRefDivisor;
            const uint32_t offset = stored - block * kRefDivisor;
            if (kind == BlockKind::Text) {
                if (block >= headCount || offset >= limits.head[block])
                    return false;
            } else {
                if (block >= poolCount || offset >= limits.pool[block])
                    return false;
                *pending++ = block << 17 | offset << 1 | (linkTarget ? 1u : 0u);
            }
            StoreU32(slot,
                     Encode(kind, static_cast<uint16_t>(block), static_cast<uint16_t>(offset)));
            return true;
        }
    };

    // A record reference must designate a record that its own pool's walk reached (and so
    // relocated); references into the middle of a record, or past a link, are refused. A
    // link may also lead to the end or link record of its pool.
    bool CheckRecordRefs() const {
        for (size_t k = 0; k < pendingCount_; ++k) {
            const PendingRef ref = pending_[k];
            const uint32_t block = ref >> 17, offset = (ref >> 1) & 0xFFFF;
            const uint64_t word = starts_[startsAt_[block] + offset / 64];
            if (((word >> (offset % 64)) & 1u) == 0 && ((ref & 1u) == 0 || offset != ends_[block]))
                return false;
        }
        return true;
    }

    // Every record of a pool leads on to that pool's own terminator, so a chain can only loop
    // through the links between pools. Follow them from each pool and refuse a cycle.
    bool CheckLinkChains() const {
        for (uint32_t start = 0; start < poolCount_; ++start) {
            uint32_t p = start;
            for (uint32_t steps = 0;; ++steps) {
                const Terminator& t = terminators_[p];
                if (!t.isLink)
                    break;
                if (steps > poolCount_)
                    return false;
                p = t.targetPool;
            }
        }
        return true;
    }

    const Blocks& pools_;
    uint32_t poolCount_;
    uint32_t headCount_;
    Limits limits_;
    // The offsets at which each pool's walk found an ordinary record (not a link or an end
    // record), a bit an offset, pool after pool; and where each pool's bits begin.
    std::vector<uint64_t> starts_;
    std::array<size_t, kBlockSlots> startsAt_{};
    std::array<uint32_t, kBlockSlots> ends_{};
    std::array<Terminator, kBlockSlots> terminators_{};
    std::unique_ptr<PendingRef[]> pending_;  // not cleared: only the first pendingCount_ count
    size_t pendingCount_ = 0;
};

}  // namespace

bool CfgPref::Read(ByteSpan bytes, CfgPref& out) {
    if (bytes.size() < kCfgPrefBytes)
        return false;
    ByteReader in(bytes);
    ByteSpan version = in.bytes(out.Version.size());
    std::copy(version.begin(), version.end(), out.Version.begin());
    out.Release = in.u16();
    for (uint32_t& size : out.PoolSize) size = in.u32();
    for (uint32_t& size : out.HeadSize) size = in.u32();
    return in.ok();
}

bool CfgPref::VersionMatches() const {
    return std::memcmp(Version.data(), kCfgVersion, Version.size()) == 0;
}

int Catalogue::Fail(int16_t& initError, int16_t code) {
    initError = code;
    loaded_ = false;
    return 8;
}

// Where the bytes of the file come from: the file itself, read block by block, or an image
// already in memory. Each block is relocated or converted right after it arrives, while its
// bytes are still in the cache.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes; false when fewer are left.
    virtual bool Read(uint8_t* dest, size_t n) = 0;
};

namespace {

class SpanSource : public ByteSource {
  public:
    explicit SpanSource(ByteSpan data) : data_(data) {}
    bool Read(uint8_t* dest, size_t n) override {
        if (data_.size() - pos_ < n)
            return false;
        std::memcpy(dest, data_.data() + pos_, n);
        pos_ += n;
        return true;
    }

  private:
    ByteSpan data_;
    size_t pos_ = 0;
};

class FileSource : public ByteSource {
  public:
    explicit FileSource(const std::string& path)
        // Non-blocking, so that a named pipe of that name does not wait for a writer; a plain
        // file reads the same either way.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~FileSource() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Open, and a plain file (a directory of that name cannot be opened as the catalogue).
    bool opened() const {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    }
    bool Read(uint8_t* dest, size_t n) override {
        size_t done = 0;
        while (done < n) {
            ssize_t got = ::read(fd_, dest + done, n - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

  private:
    int fd_;
};

}  // namespace

int Catalogue::GetSystems(const std::string& directory, int16_t& initError) {
    Clear();
    FileSource file(directory + "zemow.cfg");
    if (!file.opened())
        return Fail(initError, 0);
    return Load(file, initError);
}

int Catalogue::Load(ByteSpan file, int16_t& initError) {
    SpanSource source(file);
    return Load(source, initError);
}

int Catalogue::Load(ByteSource& source, int16_t& initError) {
    Clear();
    uint8_t header[kCfgPrefBytes];
    CfgPref pref;
    if (!source.Read(header, sizeof header) ||
        !CfgPref::Read(ByteSpan(header, sizeof header), pref))
        return Fail(initError, 1);
    release_ = pref.Release;
    if (!pref.VersionMatches() || release_ < kMinRelease)
        return Fail(initError, 2);

    // Lay the blocks out in one allocation; a block of 65,536 bytes or more is refused as a
    // read that cannot be made.
    auto count = [](const std::array<uint32_t, kBlockSlots>& sizes, int n, size_t& total) {
        for (int i = 0; i < n; ++i) {
            if (sizes[static_cast<size_t>(i)] > 0xFFFF)
                return false;
            total += sizes[static_cast<size_t>(i)];
        }
        return true;
    };
    poolCount_ = pref.PoolCount();
    headCount_ = pref.HeadCount();
    size_t total = 0;
    if (!count(pref.PoolSize, poolCount_, total) || !count(pref.HeadSize, headCount_, total))
        return Fail(initError, 1);
    storage_.reset(new (std::nothrow) uint8_t[total == 0 ? 1 : total]);
    if (!storage_)
        return Fail(initError, 3);
    size_t at = 0;
    for (int i = 0; i < poolCount_; at += pref.PoolSize[static_cast<size_t>(i++)])
        pools_[static_cast<size_t>(i)] = {storage_.get() + at,
                                          pref.PoolSize[static_cast<size_t>(i)]};
    for (int i = 0; i < headCount_; at += pref.HeadSize[static_cast<size_t>(i++)])
        heads_[static_cast<size_t>(i)] = {storage_.get() + at,
                                          pref.HeadSize[static_cast<size_t>(i)]};

    // Blocks lie one after the other in storage_ as in the file: read a few at a time (fewer
    // reads, while what was read still fits the cache), then relocate or convert each.
    auto readInGroups = [&source](const auto& blocks, int n, auto&& each) {
        constexpr size_t kGroupBytes = 256 * 1024;
        for (int first = 0; first < n;) {
            int last = first;
            size_t bytes = blocks[static_cast<size_t>(first)].size();
            while (last + 1 < n &&
                   bytes + blocks[static_cast<size_t>(last + 1)].size() <= kGroupBytes)
                bytes += blocks[static_cast<size_t>(++last)].size();
            if (!source.Read(blocks[static_cast<size_t>(first)].data(), bytes))
                return false;
            for (; first <= last; ++first)
                if (!each(first))
                    return false;
        }
        return true;
    };
    Relocator relocator(pools_, poolCount_, heads_, headCount_);
    if (!readInGroups(pools_, poolCount_, [&](int i) { return relocator.WalkPool(i); }))
        return Fail(initError, 1);
    if (!readInGroups(heads_, headCount_, [&](int i) {
            ExtASCIItoANSI(heads_[static_cast<size_t>(i)].data(),
                           static_cast<uint32_t>(heads_[static_cast<size_t>(i)].size()));
            return true;
        }))
        return Fail(initError, 1);
    if (!relocator.Finish())
        return Fail(initError, 1);
    loaded_ = true;
    return 0;
}

void Catalogue::Clear() {
    storage_.reset();
    pools_.fill({});
    heads_.fill({});
    poolCount_ = headCount_ = 0;
    release_ = 0;
    loaded_ = false;
}

// A catalogue that failed to load shows no block: its bytes were never checked.
std::span<const uint8_t> Catalogue::pool(int i) const {
    if (!loaded_ || i < 0 || i >= poolCount_)
        return {};
    return pools_[static_cast<size_t>(i)];
}

std::span<const uint8_t> Catalogue::head(int i) const {
    if (!loaded_ || i < 0 || i >= headCount_)
        return {};
    return heads_[static_cast<size_t>(i)];
}

const uint8_t* Catalogue::Resolve(const uint8_t* slot) const {
    uint32_t v = LoadU32(slot);
    if ((v & kRelocatedTag) == 0)
        return nullptr;
    uint16_t block = static_cast<uint16_t>((v >> 16) & 0x3FFF);
    uint16_t offset = static_cast<uint16_t>(v & 0xFFFF);
    const auto& blocks = (v & kTextKindBit) ? heads_ : pools_;
    int count = (v & kTextKindBit) ? headCount_ : poolCount_;
    if (block >= count || offset >= blocks[block].size())
        return nullptr;
    return blocks[block].data() + offset;
}

}  // namespace zemo
