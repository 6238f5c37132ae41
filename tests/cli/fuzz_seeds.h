#pragma once
// Replays the seed inputs of a fuzz target (fuzz/seeds/NAME) through the target itself, so that
// every build runs the target's checks on the inputs that once mattered.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/atomicfile.h"

namespace zemo::test {

using FuzzTarget = int (*)(const uint8_t*, size_t);

// The number of seeds replayed.
inline int ReplaySeeds(const std::string& name, FuzzTarget target) {
    const std::filesystem::path dir = std::filesystem::path(ZEMO_SOURCE_DIR) / "fuzz/seeds" / name;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        const std::optional<Bytes> bytes = ReadWholeFile(entry.path().string());
        EXPECT_TRUE(bytes);
        if (!bytes)
            continue;
        target(bytes->data(), bytes->size());
        ++n;
    }
    return n;
}

}  // namespace zemo::test
