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
        : pools_(pools), poolCount_(poolCount), heads_(heads), headCount_(headCount) {
        Start();
    }

    // Pools are walked one by one as they arrive; the sizes of all blocks are known before.
    void Start() {
        size_t poolBytes = 0;
        for (int i = 0; i < poolCount_; ++i) poolBytes += pools_[static_cast<size_t>(i)].size();
        pending_.reserve(poolBytes / 16);
        starts_.resize(static_cast<size_t>(poolCount_));
        terminators_.assign(static_cast<size_t>(poolCount_), Terminator{});
    }

    // The checks that need every pool walked.
    bool Finish() const { return CheckRecordRefs() && CheckLinkChains(); }

    // Walks pool p from its start, checking the framing and relocating every reference.
    bool WalkPool(int p) {
        std::span<uint8_t> pool = pools_[static_cast<size_t>(p)];
        RecordStarts& starts = starts_[static_cast<size_t>(p)];
        starts.Reset(pool.size());
        PoolRelocation walk{{}, *this, p, pool.data(), starts};
        return zemo::WalkPool(pool, walk);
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
    class RecordStarts;

    // The pool walk's visitor: every fault refuses the file.
    struct PoolRelocation : PoolVisitor {
        Relocator& self;
        int pool;
        uint8_t* base;
        RecordStarts& starts;

        bool Record(const PoolRecordAt& r) {
            starts.Mark(r.offset, true);
            return self.Relocate(base + r.offset + rec::Descr, BlockKind::Text, false);
        }
        bool Entry(const PoolRecordAt&, const PoolEntryAt& e) {
            if (!e.ref)
                return true;
            uint8_t* slot = base + e.offset + e.ref.offset;
            if (e.ref.zeroMeansNone && LoadU32(slot) == 0)
                return true;
            return self.Relocate(slot, e.ref.kind, false);
        }
        bool End(const PoolEndAt& end) {
            starts.Mark(end.offset, false);
            if (!end.link())
                return true;
            uint8_t* slot = base + end.offset + rec::Descr;
            const StoredRef target{LoadU32(slot)};
            if (!self.Relocate(slot, BlockKind::Pool, true))
                return false;
            self.terminators_[static_cast<size_t>(pool)] = {true,
                                                            static_cast<uint16_t>(target.block())};
            return true;
        }
    };

    // Checks a stored reference and rewrites it in place. Text references must leave room for
    // a whole text; pool references are checked once every pool has been walked.
    bool Relocate(uint8_t* slot, BlockKind kind, bool linkTarget) {
        const StoredRef ref{LoadU32(slot)};
        const Blocks& blocks = kind == BlockKind::Text ? heads_ : pools_;
        const int count = kind == BlockKind::Text ? headCount_ : poolCount_;
        auto size = [&](uint32_t b) { return blocks[b].size(); };
        if (CheckStoredRef(ref, static_cast<size_t>(count), size, RefBytes(kind)) != RefFault::None)
            return false;
        const auto block = static_cast<uint16_t>(ref.block());
        const auto offset = static_cast<uint16_t>(ref.offset());
        if (kind == BlockKind::Pool)
            pending_.push_back({block, offset, linkTarget});
        StoreU32(slot, Encode(kind, block, offset));
        return true;
    }

    // A record reference must designate a record that its own pool's walk reached (and so
    // relocated); references into the middle of a record, or past a link, are refused.
    bool CheckRecordRefs() const {
        for (const PendingRef& ref : pending_) {
            if (!starts_[ref.block].Has(ref.offset, !ref.linkTarget))
                return false;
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
                if (!t.isLink)
                    break;
                if (steps > poolCount_)
                    return false;
                p = t.targetPool;
            }
        }
        return true;
    }

    // The offsets at which a pool's walk found a record, and which of them are ordinary
    // records (not a link or an end record).
    class RecordStarts {
      public:
        void Reset(size_t size) {
            any_.assign((size + 63) / 64, 0);
            ordinary_.assign((size + 63) / 64, 0);
        }
        void Mark(size_t at, bool ordinary) {
            any_[at / 64] |= uint64_t{1} << (at % 64);
            if (ordinary)
                ordinary_[at / 64] |= uint64_t{1} << (at % 64);
        }
        bool Has(size_t at, bool ordinaryOnly) const {
            const std::vector<uint64_t>& bits = ordinaryOnly ? ordinary_ : any_;
            return (bits[at / 64] >> (at % 64)) & 1u;
        }

      private:
        std::vector<uint64_t> any_, ordinary_;
    };

    const Blocks& pools_;
    int poolCount_;
    const Blocks& heads_;
    int headCount_;
    std::vector<RecordStarts> starts_;
    std::vector<Terminator> terminators_;
    std::vector<PendingRef> pending_;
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

    Relocator relocator(pools_, poolCount_, heads_, headCount_);
    for (int i = 0; i < poolCount_; ++i) {
        if (!source.Read(pools_[i].data(), pools_[i].size()))
            return Fail(initError, 1);
        if (!relocator.WalkPool(i))
            return Fail(initError, 1);
    }
    for (int i = 0; i < headCount_; ++i) {
        if (!source.Read(heads_[i].data(), heads_[i].size()))
            return Fail(initError, 1);
        ExtASCIItoANSI(heads_[i].data(), static_cast<uint32_t>(heads_[i].size()));
    }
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
