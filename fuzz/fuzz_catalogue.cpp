// Feeds arbitrary bytes to the systems configuration file loader, then walks everything a
// loaded catalogue offers (every pool chain, every entry, every reference, every text), so that
// a file the loader accepts can never make a reader leave its blocks. A catalogue that loads is
// then started as the program starts it, beside the demo's pricing, and the bytes drive the
// session: the parts lists of every category, their options, slots and bays. Every input is also
// loaded shared between threads, which must give the same answer and the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "common/atomicfile.h"
#include "engine/catrecords.h"
#include "fuzz_session.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"

namespace {

unsigned WalkEverything(const zemo::Catalogue& cat) {
    unsigned sum = 0;
    for (int p = 0; p < cat.poolCount(); ++p) {
        for (zemo::CatRecord r : zemo::PoolRecords(cat, p)) {
            for (char c : r.Descr()) sum += static_cast<unsigned char>(c);
            for (zemo::CatEntry e : r.entries()) {
                if (zemo::CatRecord t = e.Target())
                    sum += t.RecType();
                for (char c : e.Text()) sum += static_cast<unsigned char>(c);
                sum += zemo::ReadSlotDescriptor(e).ResCount + zemo::ReadBayDescriptor(e).ResCount;
                sum += static_cast<unsigned>(zemo::EntryName7(e).size());
            }
        }
    }
    return sum;
}

// A data directory with the demo's pricing files; zemow.cfg is written for each input.
const zemo::fuzz::Scratch& DataDirectory() {
    static const zemo::fuzz::Scratch dir;
    static const bool copied = [] {
        const std::filesystem::path demo = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        for (const auto& entry : std::filesystem::directory_iterator(demo))
            if (entry.path().filename() != "zemow.cfg")
                std::filesystem::copy(entry.path(), dir / entry.path().filename().string());
        return true;
    }();
    zemo::fuzz::Check(copied);
    return dir;
}

// The same file loaded with helper threads, whatever its size: the same result, the same
// error, and every block the same bytes.
void CheckSharedLoad(const uint8_t* data, size_t size, const zemo::Catalogue& alone, int result,
                     int16_t initError) {
    zemo::Catalogue shared;
    zemo::LoadThreads threads;
    threads.threads = 2 + data[size / 2] % 3;
    threads.minBytes = 0;
    shared.SetLoadThreads(threads);
    int16_t sharedError = -1;
    const int sharedResult = shared.Load(zemo::ByteSpan(data, size), sharedError);
    if (sharedResult != result || sharedError != initError || shared.loaded() != alone.loaded() ||
        shared.poolCount() != alone.poolCount() || shared.headCount() != alone.headCount())
        __builtin_trap();
    auto same = [](std::span<const uint8_t> a, std::span<const uint8_t> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    for (int p = 0; p < alone.poolCount(); ++p)
        if (!same(shared.pool(p), alone.pool(p)))
            __builtin_trap();
    for (int h = 0; h < alone.headCount(); ++h)
        if (!same(shared.head(h), alone.head(h)))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemo::Catalogue cat;
    int16_t initError = -1;
    const int result = cat.Load(zemo::ByteSpan(data, size), initError);
    if (size > 0)
        CheckSharedLoad(data, size, cat, result, initError);
    if (result != 0) {
        if (initError < 1 || initError > 2)
            __builtin_trap();
        return 0;
    }
    unsigned sum = WalkEverything(cat);
    zemo::Texts texts(cat);
    texts.Index();
    for (int n = 0; n < 64; ++n) sum += static_cast<unsigned>(texts.GetHeading(n, 80));

    const zemo::fuzz::Scratch& dir = DataDirectory();
    zemo::fuzz::Check(zemo::SaveFileAtomically(dir / "zemow.cfg", zemo::ByteSpan(data, size)));
    zemo::fuzz::FuzzSession s(dir.path());
    if (s.started()) {
        // The choices come from the end of the file backwards, where the pools' records are.
        std::vector<uint8_t> choices(data, data + size);
        std::reverse(choices.begin(), choices.end());
        zemo::fuzz::Choices c(choices.data(), std::min<size_t>(choices.size(), 512));
        s.Drive(c, 48);
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
