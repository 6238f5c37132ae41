#pragma once
// The systems configuration file: its header, data pools and text blocks, loaded once and
// checked as it lies, so that every stored reference designates a checked place in a loaded
// block. The blocks keep the file's bytes: a reference is decoded when it is resolved, and a
// text's characters are converted when it is looked up (refdata/records.h).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "common/bytes.h"

namespace zemo {

inline constexpr int kBlockSlots = 30;
inline constexpr size_t kCfgPrefBytes = 247;
inline constexpr size_t kRecordHeaderBytes = 17;
inline constexpr size_t kDescrBytes = 30;
inline constexpr uint16_t kRecLink = 0xFFFD;
inline constexpr uint16_t kRecEnd = 0xFFFE;  // this and 0xFFFF end a chain
inline constexpr uint32_t kRefDivisor = 100000;
inline constexpr char kCfgVersion[] = "V7.02";
inline constexpr uint16_t kMinRelease = 602;

// Record and entry field offsets.
namespace rec {
inline constexpr size_t RecLen = 0;
inline constexpr size_t RecType = 2;
inline constexpr size_t EntryCount = 4;
inline constexpr size_t PartNum = 6;
inline constexpr size_t Descr = 13;
}  // namespace rec
namespace ent {
inline constexpr size_t EntLen = 0;
inline constexpr size_t EntType = 2;
inline constexpr size_t Qty = 4;
inline constexpr size_t Payload = 6;
inline constexpr size_t ResLabel = 24;  // the label reference of a slot or bay descriptor
}  // namespace ent

enum class BlockKind : uint8_t { Pool, Text };

// The header CfgPref: version, release and the sizes of the pools and text blocks. A list of
// sizes ends at its first 0; what comes after that 0 is ignored.
struct CfgPref {
    std::array<uint8_t, 5> Version{};
    uint16_t Release = 0;
    std::array<uint32_t, kBlockSlots> PoolSize{};
    std::array<uint32_t, kBlockSlots> HeadSize{};

    // Reads the 247 bytes of the header (false when fewer are given).
    [[nodiscard]] static bool Read(ByteSpan bytes, CfgPref& out);
    bool VersionMatches() const;
    // How many pools (text blocks) the header announces: the sizes before the first 0.
    int PoolCount() const { return Leading(PoolSize); }
    int HeadCount() const { return Leading(HeadSize); }

  private:
    static int Leading(const std::array<uint32_t, kBlockSlots>& sizes) {
        int n = 0;
        while (n < kBlockSlots && sizes[static_cast<size_t>(n)] != 0) ++n;
        return n;
    }
};

// How a load shares its work among threads. A file of at least `minBytes` bytes has its blocks
// read and checked by the calling thread together with up to `threads - 1` helper threads; a
// smaller file, or `threads` 1, loads on the calling thread alone and starts no thread. Either
// way the result is the same.
struct LoadThreads {
    static constexpr int kMax = 8;
    // Where sharing is asked for, a file this large at least (a new thread costs the caller
    // about 20 us and first runs 20 us to several ms later).
    static constexpr size_t kDefaultMinBytes = size_t{2400} * 1024;

    // By default a load takes the calling thread alone. Since the pools are checked where they
    // lie, the checks of the largest file take less time than a helper needs to start:
    // measured with bench_refdata's BM_LoadThreadsAgainstOne, a load of 3.9 MB shared with a
    // helper ran at 0.58 to 0.83 times the speed of one thread alone, and one of 2.6 MB at
    // 0.44 to 0.79 times (a machine shared with other work).
    int threads = 1;
    size_t minBytes = kDefaultMinBytes;
};

class Catalogue {
  public:
    // GetSystems: reads "zemow.cfg" from `directory` (which ends in "/") and loads it. Returns 0,
    // or 8 with the reason in initError: 0 cannot open, 1 short or malformed, 2 wrong version.
    [[nodiscard]] int GetSystems(const std::string& directory, int16_t& initError);
    // Loads and checks a file image; the same results as GetSystems.
    [[nodiscard]] int Load(ByteSpan file, int16_t& initError);
    void Clear();
    // How the following loads share their work (by default they do not).
    void SetLoadThreads(const LoadThreads& threads) { loadThreads_ = threads; }

    bool loaded() const { return loaded_; }
    int poolCount() const { return poolCount_; }
    int headCount() const { return headCount_; }
    // A block as the file holds it (a text block in the file's character set: a text is
    // converted as it is looked up, CatText in refdata/records.h).
    std::span<const uint8_t> pool(int i) const;
    std::span<const uint8_t> head(int i) const;
    uint16_t release() const { return release_; }

    // The byte that the reference stored at `slot` designates in a block of that kind (a
    // record's first byte, or the first of a text's 30), or nullptr when it designates none.
    // The load has checked every reference the walk of a pool reaches.
    const uint8_t* Resolve(const uint8_t* slot, BlockKind kind) const;

  private:
    int Fail(int16_t& initError, int16_t code);
    [[nodiscard]] int Load(class ByteSource& source, int16_t& initError);

    // The blocks as read, in one allocation; pools and text blocks are spans into it, as the
    // file holds them.
    std::unique_ptr<uint8_t[]> storage_;
    std::array<std::span<uint8_t>, kBlockSlots> pools_{};
    std::array<std::span<uint8_t>, kBlockSlots> heads_{};
    int poolCount_ = 0;
    int headCount_ = 0;
    uint16_t release_ = 0;
    bool loaded_ = false;
    LoadThreads loadThreads_;
};

}  // namespace zemo
