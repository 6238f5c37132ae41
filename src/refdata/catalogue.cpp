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
#include <utility>

#include "common/atomicfile.h"
#include "refdata/poolwalk.h"
#include "refdata/vocabulary.h"

namespace zemo {

namespace {

// How the load checks an entry's stored reference.
enum class RefCheck : uint8_t {
    None,   // the type holds none
    Text,   // 30 characters of a text block
    Label,  // the same, or 0 for no label
    Pool,   // the start of a record of a pool
};

// What the load checks of an entry, one descriptor per entry type: the bytes the entry needs (its
// header, and its reference where the type has one) and where that reference lies. Types the
// vocabulary does not know share the last row, which holds no reference.
struct alignas(4) EntryCheck {
    uint8_t minLen = ent::Payload;
    uint8_t refAt = 0;
    RefCheck ref = RefCheck::None;
};

constexpr auto kEntryChecks = [] {
    std::array<EntryCheck, vocab_detail::kEntryCodes + 1> checks{};
    for (const EntryTypeInfo& t : kEntryTypes) {
        if (t.ref.offset == 0)
            continue;
        const RefCheck ref = t.ref.kind == BlockKind::Pool ? RefCheck::Pool
                             : t.ref.zeroMeansNone         ? RefCheck::Label
                                                           : RefCheck::Text;
        checks[t.code] = {static_cast<uint8_t>(t.ref.offset + 4),
                          static_cast<uint8_t>(t.ref.offset), ref};
    }
    return checks;
}();
static_assert(ent::ResLabel + 4 <= 0xFF, "every entry's needed length fits its descriptor");

// The bit of a record start among the record starts of every pool. A type of its own, so that
// the compiler knows that writing one changes no other number the walk keeps.
enum class StartBit : uint32_t {};

// Which stored references designate a place in the blocks of one kind: the value v =
// block * 100,000 + offset fits when the block is loaded and the designated bytes (a whole text,
// a record's first byte) end inside it. The values are cut into runs of 4,096; as the blocks'
// values lie 100,000 apart and a block holds at most 65,535 bytes, no run holds the values of two
// blocks, so each run keeps the one range of values in it that fits: one look-up and one
// comparison decide a reference. For pools, a run also gives where the designated offset's bit
// lies among the record starts of every pool.
class RefRanges {
  public:
    // Block `block` of `size` bytes, whose offset 0 has bit `firstBit`.
    void Add(uint32_t block, size_t size, size_t need, size_t firstBit = 0) {
        if (size < need)
            return;
        const uint32_t first = block * kRefDivisor;
        const uint32_t end = first + static_cast<uint32_t>(size - need + 1);
        for (uint32_t run = first >> kRunBits; run <= (end - 1) >> kRunBits; ++run) {
            const uint32_t lo = std::max(first, run << kRunBits);
            const uint32_t hi = std::min(end, (run + 1) << kRunBits);
            // Modulo 2^32: v + bitFrom is firstBit + offset.
            runs_[run] = {lo, hi - lo, static_cast<uint32_t>(firstBit) - first};
        }
    }
    [[gnu::always_inline]] bool Fits(uint32_t stored) const {
        const uint32_t run = stored >> kRunBits;
        return run < kRuns && stored - runs_[run].lo < runs_[run].span;
    }
    // Fits, giving the bit of the designated record start.
    [[gnu::always_inline]] bool Fits(uint32_t stored, StartBit& bit) const {
        const uint32_t run = stored >> kRunBits;
        if (run >= kRuns)
            return false;
        bit = StartBit{stored + runs_[run].bitFrom};
        return stored - runs_[run].lo < runs_[run].span;
    }

  private:
    static constexpr uint32_t kRunBits = 12;
    // Runs of the values of every block (every larger value names no block).
    static constexpr uint32_t kRuns =
        (kBlockSlots * kRefDivisor + (1u << kRunBits) - 1) >> kRunBits;
    struct alignas(16) Run {
        uint32_t lo = 0;
        uint32_t span = 0;  // 0: no value of the run fits
        uint32_t bitFrom = 0;
    };
    std::array<Run, kRuns> runs_{};
};

// The checks of a loaded file, made where its bytes lie. Every check that fails makes the whole
// load fail with code 1: a malformed catalogue is never half-accepted.
class FileCheck {
  public:
    using Blocks = std::array<std::span<uint8_t>, kBlockSlots>;
    FileCheck(const Blocks& pools, int poolCount, const Blocks& heads, int headCount)
        : pools_(pools), poolCount_(static_cast<uint32_t>(poolCount)) {
        for (int i = 0; i < headCount; ++i)
            texts_.Add(static_cast<uint32_t>(i), heads[static_cast<size_t>(i)].size(),
                       RefBytes(BlockKind::Text));
        size_t words = 0, places = 0;
        for (uint32_t i = 0; i < poolCount_; ++i) {
            pooled_.Add(i, pools[i].size(), RefBytes(BlockKind::Pool), words * 64);
            startsAt_[i] = words;
            words += (pools[i].size() + 63) / 64;
            // Every pool reference lies in an entry of at least 10 bytes: this many places are
            // always enough for the pool's own.
            pendingAt_[i] = places;
            places += pools[i].size() / 10 + 1;
        }
        starts_ = std::make_unique_for_overwrite<uint64_t[]>(words == 0 ? 1 : words);
        pending_ = std::make_unique_for_overwrite<StartBit[]>(places == 0 ? 1 : places);
        ends_.fill(kNoEnd);
    }

    // The checks that need every pool walked.
    bool Finish() const { return CheckRecordRefs() && CheckLinkChains(); }

    // Walks pool p from its start, checking the framing and every reference. It reads only the
    // pool and writes only its own part of what the check keeps, so that different pools may be
    // walked at the same time.
    bool WalkPool(int p) {
        const size_t i = static_cast<size_t>(p);
        const uint8_t* const base = pools_[i].data();
        const size_t size = pools_[i].size();
        uint64_t* const starts = starts_.get() + startsAt_[i];
        std::fill_n(starts, (size + 63) / 64, uint64_t{0});
        StartBit* const firstPending = pending_.get() + pendingAt_[i];
        StartBit* pending = firstPending;
        Framing last;
        // Each record checks that 4 bytes follow it: only the first needs its own check.
        if (size < 4)
            return false;  // no end record
        size_t pos = 0;
        for (;;) {
            const uint8_t* const r = base + pos;
            const uint32_t head = LoadU32(r);
            const uint32_t recLen = head & 0xFFFF, type = head >> 16;
            if (type >= kRecLink) {
                pendingCount_[i] = static_cast<size_t>(pending - firstPending);
                ends_[i] = static_cast<uint32_t>(pos);
                return type != kRecLink || Link(i, r, size - pos);
            }
            // The record lies in the pool, and so do the 4 bytes that follow it (the next
            // record's or the end record's): every entry header below may be read whole.
            if (recLen < kRecordHeaderBytes || recLen + 4 > size - pos ||
                !texts_.Fits(LoadU32(r + rec::Descr)))
                return false;
            starts[pos / 64] |= uint64_t{1} << (pos % 64);
            const uint32_t count = LoadU16(r + rec::EntryCount);
            if (recLen == last.recLen && count == last.count && last.SameHeads(r)) {
                if (!FramedRefs(r, last, pending))
                    return false;
            } else if (count <= Framing::kMaxEntries
                           ? !WalkEntries<true>(r, recLen, count, pending, last)
                           : !WalkEntries<false>(r, recLen, count, pending, last)) {
                return false;
            }
            pos += recLen;
            // A run of records framed alike where the next one begins like this one.
            if (last.recLen == recLen && LoadU32(base + pos) == head &&
                !FramedRun(base, size, head, last, pos, starts, pending))
                return false;
        }
    }

  private:
    struct Terminator {
        bool isLink = false;
        uint32_t target = 0;  // a link's reference, as stored
    };
    static constexpr uint32_t kNoEnd = ~uint32_t{0};

    // The framing of the last record whose entries were walked one by one. A record framed the
    // same way (the same RecLen and EntryCount, and at each entry's place the same EntLen and
    // EntType) holds entries of the same lengths and types at the same places, which pass the
    // same checks: comparing its entry headers confirms its framing without stepping from entry
    // to entry (each step waits for the length before it), and only its references are left to
    // check, at the places the walk found them.
    struct Framing {
        static constexpr uint32_t kMaxEntries = 24;
        struct Ref {
            uint16_t at;  // in the record
            RefCheck check;
        };
        uint32_t recLen = 0;  // 0: none yet (no record is that short)
        uint32_t count = 0;
        // The entries' places and headers as stored, compared two at a time: an odd count
        // repeats the last entry.
        std::array<uint16_t, kMaxEntries + 1> at;
        std::array<uint32_t, kMaxEntries + 1> head;
        // Its references after the description's: entries' references in entry order.
        uint32_t refs = 0;
        std::array<Ref, kMaxEntries> ref;

        bool SameHeads(const uint8_t* r) const {
            uint32_t differ = 0;
            for (uint32_t k = 0; k < count; k += 2)
                differ |= (LoadU32(r + at[k]) ^ head[k]) | (LoadU32(r + at[k + 1]) ^ head[k + 1]);
            return differ == 0;
        }
    };

    // Checks the entries of a record one by one; with `keep`, notes the record's framing for
    // the records after it (there is room for it).
    template <bool keep>
    bool WalkEntries(const uint8_t* r, uint32_t recLen, uint32_t count, StartBit*& pending,
                     Framing& framing) const {
        framing.recLen = 0;
        framing.refs = 0;
        uint32_t at = kRecordHeaderBytes;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t entry = LoadU32(r + at);
            const uint32_t len = entry & 0xFFFF, next = at + len;
            uint32_t entryType = entry >> 16;
            if (entryType > vocab_detail::kEntryCodes) [[unlikely]]
                entryType = vocab_detail::kEntryCodes;
            const EntryCheck c = kEntryChecks[entryType];
            if (len < c.minLen || next > recLen)
                return false;
            if (keep) {
                framing.at[k] = static_cast<uint16_t>(at);
                framing.head[k] = entry;
            }
            if (c.ref != RefCheck::None) {
                if (!CheckRef(c.ref, LoadU32(r + at + c.refAt), pending))
                    return false;
                if (keep)
                    framing.ref[framing.refs++] = {static_cast<uint16_t>(at + c.refAt), c.ref};
            }
            at = next;
        }
        if (keep) {
            if (count % 2 != 0) {
                framing.at[count] = framing.at[count - 1];
                framing.head[count] = framing.head[count - 1];
            }
            framing.recLen = recLen;
            framing.count = count;
        }
        return true;
    }

    // An entry's reference; a pool reference waits, as the bit of its record start, for the
    // check that needs every pool walked.
    [[gnu::always_inline]] bool CheckRef(RefCheck check, uint32_t stored,
                                         StartBit*& pending) const {
        if (check == RefCheck::Pool)
            return pooled_.Fits(stored, *pending++);
        return texts_.Fits(stored) || (check == RefCheck::Label && stored == 0);
    }

    // From `pos` on, the records of the same RecLen and RecType as the one just checked and
    // framed as `framing` says, as many as follow one another; `pos` is left at the first other
    // record. False when one of them fails a check.
    bool FramedRun(const uint8_t* base, size_t size, uint32_t head, const Framing& framing,
                   size_t& pos, uint64_t* starts, StartBit*& pending) const {
        // The comparison of entry headers unrolled for the common counts.
        switch (framing.count) {
            case 0:
                return FramedRunOf<0>(base, size, head, framing, pos, starts, pending);
            case 1:
                return FramedRunOf<1>(base, size, head, framing, pos, starts, pending);
            case 2:
                return FramedRunOf<2>(base, size, head, framing, pos, starts, pending);
            case 3:
                return FramedRunOf<3>(base, size, head, framing, pos, starts, pending);
            case 4:
                return FramedRunOf<4>(base, size, head, framing, pos, starts, pending);
            case 5:
                return FramedRunOf<5>(base, size, head, framing, pos, starts, pending);
            case 6:
                return FramedRunOf<6>(base, size, head, framing, pos, starts, pending);
            default:
                return FramedRunOf<-1>(base, size, head, framing, pos, starts, pending);
        }
    }

    // FramedRun for records of `count` entries (-1: any number), unrolled for the common
    // numbers of references too.
    template <int count>
    bool FramedRunOf(const uint8_t* base, size_t size, uint32_t head, const Framing& framing,
                     size_t& pos, uint64_t* starts, StartBit*& pending) const {
        switch (framing.refs) {
            case 0:
                return FramedRunOf<count, 0>(base, size, head, framing, pos, starts, pending);
            case 1:
                return FramedRunOf<count, 1>(base, size, head, framing, pos, starts, pending);
            case 2:
                return FramedRunOf<count, 2>(base, size, head, framing, pos, starts, pending);
            case 3:
                return FramedRunOf<count, 3>(base, size, head, framing, pos, starts, pending);
            default:
                return FramedRunOf<count, -1>(base, size, head, framing, pos, starts, pending);
        }
    }

    template <int count, int refs>
    bool FramedRunOf(const uint8_t* base, size_t size, uint32_t head, const Framing& framing,
                     size_t& pos, uint64_t* starts, StartBit*& pending) const {
        const size_t recLen = framing.recLen;
        // The last place where such a record still leaves 4 bytes of the pool after it.
        const size_t last = size - 4 - recLen;
        // Kept here, not through `pos`, which the record start bits might alias.
        size_t at = pos;
        for (; at <= last; at += recLen) {
            const uint8_t* const r = base + at;
            if (LoadU32(r) != head || LoadU16(r + rec::EntryCount) != framing.count)
                break;
            if constexpr (count < 0) {
                if (!framing.SameHeads(r))
                    break;
            } else {
                uint32_t differ = 0;
                [&]<size_t... k>(std::index_sequence<k...>) {
                    ((differ |= LoadU32(r + framing.at[k]) ^ framing.head[k]), ...);
                }
                (std::make_index_sequence<static_cast<size_t>(count)>());
                if (differ != 0)
                    break;
            }
            if (!texts_.Fits(LoadU32(r + rec::Descr)))
                return false;
            if constexpr (refs < 0) {
                if (!FramedRefs(r, framing, pending))
                    return false;
            } else {
                const bool fit = [&]<size_t... k>(std::index_sequence<k...>) {
                    return (
                        CheckRef(framing.ref[k].check, LoadU32(r + framing.ref[k].at), pending) &&
                        ...);
                }
                (std::make_index_sequence<static_cast<size_t>(refs)>());
                if (!fit)
                    return false;
            }
            starts[at / 64] |= uint64_t{1} << (at % 64);
        }
        pos = at;
        return true;
    }

    // The references of a record framed as `framing` says.
    bool FramedRefs(const uint8_t* r, const Framing& framing, StartBit*& pending) const {
        for (uint32_t k = 0; k < framing.refs; ++k)
            if (!CheckRef(framing.ref[k].check, LoadU32(r + framing.ref[k].at), pending))
                return false;
        return true;
    }

    // A link record ends the walk; its reference leads to a record start, or to the end or link
    // record, of another pool (checked once every pool has been walked).
    bool Link(size_t i, const uint8_t* r, size_t left) {
        if (left < kRecordHeaderBytes)
            return false;
        const uint32_t target = LoadU32(r + rec::Descr);
        if (!pooled_.Fits(target))
            return false;
        terminators_[i] = {true, target};
        return true;
    }

    bool IsRecordStart(size_t bit) const { return ((starts_[bit / 64] >> (bit % 64)) & 1u) != 0; }

    // A pool reference must designate a record that its pool's walk reached: references into
    // the middle of a record, or past a link, are refused. A link may also lead to the end or
    // link record of its pool.
    bool CheckRecordRefs() const {
        for (uint32_t p = 0; p < poolCount_; ++p) {
            const StartBit* bits = pending_.get() + pendingAt_[p];
            for (size_t k = 0; k < pendingCount_[p]; ++k)
                if (!IsRecordStart(static_cast<size_t>(bits[k])))
                    return false;
            if (!terminators_[p].isLink)
                continue;
            const uint32_t block = terminators_[p].target / kRefDivisor;
            const uint32_t offset = terminators_[p].target % kRefDivisor;
            if (!IsRecordStart(startsAt_[block] * 64 + offset) && offset != ends_[block])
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
                p = t.target / kRefDivisor;
            }
        }
        return true;
    }

    const Blocks& pools_;
    uint32_t poolCount_;
    RefRanges pooled_;
    RefRanges texts_;
    // The offsets at which each pool's walk found an ordinary record (not a link or an end
    // record), a bit an offset, pool after pool; and where each pool's bits begin.
    std::unique_ptr<uint64_t[]> starts_;  // each pool's walk clears its own bits
    std::array<size_t, kBlockSlots> startsAt_{};
    std::array<uint32_t, kBlockSlots> ends_{};
    std::array<Terminator, kBlockSlots> terminators_{};
    // The pool references of entries waiting for that check, pool by pool, as the bit of the
    // record start they designate: each pool's from pendingAt_[p], pendingCount_[p] of them
    // (the rest is not cleared).
    std::unique_ptr<StartBit[]> pending_;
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

// Reads the blocks and checks each pool, on the calling thread alone or shared with helper
// threads. The blocks go in groups of consecutive ones read at once: all of them in one read on
// one thread, one each when shared, so that the work spreads evenly. (On one thread, a single
// read followed by the checks measured faster than reads of 256 KiB or 1 MiB each checked while
// still in the cache: 2.0-2.1 times a plain read against 2.2, for the largest file.) Every
// thread takes the next group not yet taken until none is left. Taking work rather than being
// given a fixed part of it matters on a busy machine, where a new thread may start milliseconds
// late: the others simply take more, and the calling thread never waits for a helper that has
// not started, only for the groups that helpers have taken. Once a block has failed, the groups
// taken after it are not loaded: the load fails anyway.
class BlockLoad {
  public:
    BlockLoad(ByteSource& source, uint8_t* storage, std::span<const LoadBlock> blocks,
              FileCheck& check, int threads)
        : source_(source),
          storage_(storage),
          blocks_(blocks),
          check_(check),
          threads_(std::clamp(threads, 1, LoadThreads::kMax)) {
        const size_t groupBytes = threads_ == 1 ? SIZE_MAX : 1;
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
        for (size_t i = first; i < end; ++i)
            if (blocks_[i].kind == BlockKind::Pool && !check_.WalkPool(blocks_[i].index))
                return false;
        return true;
    }

    ByteSource& source_;
    uint8_t* storage_;
    std::span<const LoadBlock> blocks_;
    FileCheck& check_;
    int threads_;
    std::array<size_t, 2 * kBlockSlots> groupEnd_{};  // where each group's blocks end
    size_t groupCount_ = 0;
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

    FileCheck check(pools_, poolCount_, heads_, headCount_);
    const int threads = total >= loadThreads_.minBytes ? loadThreads_.threads : 1;
    BlockLoad blockLoad(source, storage_.get(), std::span(blocks.data(), blockCount), check,
                        threads);
    if (!blockLoad.Run() || !check.Finish())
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

const uint8_t* Catalogue::Resolve(const uint8_t* slot, BlockKind kind) const {
    const uint32_t stored = LoadU32(slot);
    const uint32_t block = stored / kRefDivisor, offset = stored % kRefDivisor;
    const bool text = kind == BlockKind::Text;
    if (block >= static_cast<uint32_t>(text ? headCount_ : poolCount_))
        return nullptr;
    const std::span<uint8_t> bytes = (text ? heads_ : pools_)[block];
    if (offset + RefBytes(kind) > bytes.size())
        return nullptr;
    return bytes.data() + offset;
}

}  // namespace zemo
