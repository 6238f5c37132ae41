#include "refdata/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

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
        size_t words = 0, places = 0;
        for (uint32_t i = 0; i < poolCount_; ++i) {
            limits_.pool[i] = Limit(pools[i].size(), RefBytes(BlockKind::Pool));
            startsAt_[i] = words;
            words += (pools[i].size() + 63) / 64;
            // Every pool reference lies in an entry of at least 10 bytes, or in the link that
            // ends the pool: this many places are always enough for the pool's own.
            pendingAt_[i] = places;
            places += pools[i].size() / 10 + 1;
        }
        for (uint32_t i = 0; i < headCount_; ++i)
            limits_.head[i] = Limit(heads[i].size(), RefBytes(BlockKind::Text));
        starts_ = std::make_unique_for_overwrite<uint64_t[]>(words == 0 ? 1 : words);
        pending_ = std::make_unique_for_overwrite<PendingRef[]>(places == 0 ? 1 : places);
        ends_.fill(kNoEnd);
    }

    // The checks that need every pool walked.
    bool Finish() const { return CheckRecordRefs() && CheckLinkChains(); }

    // Walks pool p from its start, checking the framing and relocating every reference. It
    // writes only the pool's own bytes and its own part of what the relocator keeps, so that
    // different pools may be walked at the same time.
    bool WalkPool(int p) {
        const size_t i = static_cast<size_t>(p);
        std::span<uint8_t> pool = pools_[i];
        uint64_t* starts = starts_.get() + startsAt_[i];
        std::fill_n(starts, (pool.size() + 63) / 64, uint64_t{0});
        PendingRef* pending = pending_.get() + pendingAt_[i];
        PoolRelocation walk{{},     limits_, poolCount_, headCount_, pool.data(),
                            starts, pending, kNoEnd,     {}};
        const bool ok = zemo::WalkPool(pool, walk);
        pendingCount_[i] = static_cast<size_t>(walk.pending - pending);
        ends_[i] = walk.end;
        terminators_[i] = walk.terminator;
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
        for (uint32_t p = 0; p < poolCount_; ++p) {
            const PendingRef* refs = pending_.get() + pendingAt_[p];
            for (size_t k = 0; k < pendingCount_[p]; ++k) {
                const PendingRef ref = refs[k];
                const uint32_t block = ref >> 17, offset = (ref >> 1) & 0xFFFF;
                const uint64_t word = starts_[startsAt_[block] + offset / 64];
                if (((word >> (offset % 64)) & 1u) == 0 &&
                    ((ref & 1u) == 0 || offset != ends_[block]))
                    return false;
            }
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
    std::unique_ptr<uint64_t[]> starts_;  // each pool's walk clears its own bits
    std::array<size_t, kBlockSlots> startsAt_{};
    std::array<uint32_t, kBlockSlots> ends_{};
    std::array<Terminator, kBlockSlots> terminators_{};
    // The pool references waiting for that check, pool by pool: each pool's from
    // pendingAt_[p], pendingCount_[p] of them (the rest is not cleared).
    std::unique_ptr<PendingRef[]> pending_;
    std::array<size_t, kBlockSlots> pendingAt_{};
    std::array<size_t, kBlockSlots> pendingCount_{};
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

// Where the bytes of the file come from: the file itself or an image already in memory. Reads
// at different places may run at the same time.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes from `offset`; false when fewer are there.
    virtual bool ReadAt(size_t offset, uint8_t* dest, size_t n) = 0;
};

namespace {

class SpanSource : public ByteSource {
  public:
    explicit SpanSource(ByteSpan data) : data_(data) {}
    bool ReadAt(size_t offset, uint8_t* dest, size_t n) override {
        if (offset > data_.size() || data_.size() - offset < n)
            return false;
        std::memcpy(dest, data_.data() + offset, n);
        return true;
    }

  private:
    ByteSpan data_;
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
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    // Open, and a plain file (a directory of that name cannot be opened as the catalogue), so
    // that it can be read at any offset.
    bool opened() const {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    }
    bool ReadAt(size_t offset, uint8_t* dest, size_t n) override {
        size_t done = 0;
        while (done < n) {
            const ssize_t got =
                ::pread(fd_, dest + done, n - done, static_cast<off_t>(offset + done));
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

// A block of the file as the load sees it: pools first, then text blocks, in file order and
// one after the other in the catalogue's storage.
struct LoadBlock {
    std::span<uint8_t> bytes;
    BlockKind kind;
    int index;
};

// Reads the blocks and relocates or converts each one right after it arrives, while its bytes
// are still in the cache, on the calling thread alone or shared with helper threads. The blocks
// go in groups of consecutive ones read at once: a few on one thread (fewer reads, while what was
// read still fits the cache), one each when shared, so that the work spreads evenly. Every
// thread takes the next group not yet taken until none is left. Taking work rather than being
// given a fixed part of it matters on a busy machine, where a new thread may start milliseconds
// late: the others simply take more, and the calling thread never waits for a helper that has
// not started, only for the groups that helpers have taken. Once a block has failed, the groups
// taken after it are not loaded: the load fails anyway.
class BlockLoad {
  public:
    BlockLoad(ByteSource& source, uint8_t* storage, std::span<const LoadBlock> blocks,
              Relocator& relocator, int threads)
        : source_(source),
          storage_(storage),
          blocks_(blocks),
          relocator_(relocator),
          threads_(std::clamp(threads, 1, LoadThreads::kMax)) {
        const size_t groupBytes = threads_ == 1 ? 256 * 1024 : 1;
        for (size_t first = 0; first < blocks_.size();) {
            size_t end = first + 1, bytes = blocks_[first].bytes.size();
            while (end < blocks_.size() && bytes + blocks_[end].bytes.size() <= groupBytes)
                bytes += blocks_[end++].bytes.size();
            groupEnd_[groupCount_++] = end;
            first = end;
        }
    }

    // True when every block was read and passed.
    bool Run() {
        std::shared_ptr<Claims> claims;
        if (threads_ > 1) {
            try {
                claims = std::make_shared<Claims>(this, groupCount_, threads_);
            } catch (const std::bad_alloc&) {
            }
        }
        if (!claims) {
            for (size_t g = 0; g < groupCount_; ++g)
                if (!LoadGroup(g))
                    return false;
            return true;
        }
        StartHelper(claims, 1);
        TakeGroups(*claims);
        // Every group is taken: wait for those that helpers are still loading.
        while (claims->finished.load(std::memory_order_acquire) < groupCount_)
            std::this_thread::yield();
        return !claims->failed.load(std::memory_order_relaxed);
    }

  private:
    // What the threads share. A helper holds it as long as it runs, which may be after Run has
    // returned; it then finds no group left and ends without touching the load.
    struct Claims {
        Claims(const BlockLoad* l, size_t g, int t) : load(l), groups(g), threads(t) {}
        const BlockLoad* load;  // only while a group is taken and not finished
        size_t groups;
        int threads;
        std::atomic<size_t> next{0};      // the next group to take
        std::atomic<size_t> finished{0};  // groups loaded, or given up after a failure
        std::atomic<bool> failed{false};
    };

    // Helper k starts helper k + 1 before it takes any work, so that no thread spends the time
    // of starting them all; a helper that cannot be started leaves its work to those that run.
    static void StartHelper(const std::shared_ptr<Claims>& claims, int k) noexcept {
        if (k >= claims->threads || claims->next.load(std::memory_order_relaxed) >= claims->groups)
            return;
        try {
            std::thread([claims, k] {
                StartHelper(claims, k + 1);
                TakeGroups(*claims);
            }).detach();
        } catch (const std::exception&) {  // no thread (std::system_error), or no memory
        }
    }

    static void TakeGroups(Claims& claims) noexcept {
        for (;;) {
            const size_t g = claims.next.fetch_add(1, std::memory_order_relaxed);
            if (g >= claims.groups)
                return;
            if (!claims.failed.load(std::memory_order_relaxed) && !claims.load->LoadGroup(g))
                claims.failed.store(true, std::memory_order_relaxed);
            claims.finished.fetch_add(1, std::memory_order_release);
        }
    }

    bool LoadGroup(size_t g) const {
        const size_t first = g == 0 ? 0 : groupEnd_[g - 1], end = groupEnd_[g];
        uint8_t* dest = blocks_[first].bytes.data();
        size_t bytes = 0;
        for (size_t i = first; i < end; ++i) bytes += blocks_[i].bytes.size();
        if (!source_.ReadAt(kCfgPrefBytes + static_cast<size_t>(dest - storage_), dest, bytes))
            return false;
        for (size_t i = first; i < end; ++i) {
            const LoadBlock& b = blocks_[i];
            if (b.kind == BlockKind::Pool) {
                if (!relocator_.WalkPool(b.index))
                    return false;
            } else {
                ExtASCIItoANSI(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()));
            }
        }
        return true;
    }

    ByteSource& source_;
    uint8_t* storage_;
    std::span<const LoadBlock> blocks_;
    Relocator& relocator_;
    int threads_;
    std::array<size_t, 2 * kBlockSlots> groupEnd_{};  // where each group's blocks end
    size_t groupCount_ = 0;
};

}  // namespace

int LoadThreads::DefaultThreads() {
    const unsigned machine = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(machine, 1u, 2u));
}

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
    if (!source.ReadAt(0, header, sizeof header) ||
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
    std::array<LoadBlock, 2 * kBlockSlots> blocks;
    size_t blockCount = 0, at = 0;
    auto lay = [&](std::array<std::span<uint8_t>, kBlockSlots>& spans,
                   const std::array<uint32_t, kBlockSlots>& sizes, int n, BlockKind kind) {
        for (int i = 0; i < n; at += sizes[static_cast<size_t>(i++)]) {
            spans[static_cast<size_t>(i)] = {storage_.get() + at, sizes[static_cast<size_t>(i)]};
            blocks[blockCount++] = {spans[static_cast<size_t>(i)], kind, i};
        }
    };
    lay(pools_, pref.PoolSize, poolCount_, BlockKind::Pool);
    lay(heads_, pref.HeadSize, headCount_, BlockKind::Text);

    Relocator relocator(pools_, poolCount_, heads_, headCount_);
    const int threads = total >= loadThreads_.minBytes ? loadThreads_.threads : 1;
    BlockLoad blockLoad(source, storage_.get(), std::span(blocks.data(), blockCount), relocator,
                        threads);
    if (!blockLoad.Run() || !relocator.Finish())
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
