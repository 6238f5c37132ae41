// Replays the seed inputs of the pricing fuzz targets through the targets themselves, so that
// every build runs their checks on the inputs that once mattered.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/atomicfile.h"

#define LLVMFuzzerTestOneInput FuzzProfileOneInput
#include "../../fuzz/fuzz_profile.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput FuzzPriceListOneInput
#include "../../fuzz/fuzz_pricelist.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput FuzzSettingsOneInput
#include "../../fuzz/fuzz_settings.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

using Target = int (*)(const uint8_t*, size_t);

int Replay(const std::string& seeds, Target target) {
    const std::filesystem::path dir =
        std::filesystem::path(ZEMO_TEST_SOURCE_DIR) / "fuzz" / "seeds" / seeds;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        auto bytes = ReadWholeFile(entry.path().string());
        if (!bytes)
            continue;
        SCOPED_TRACE(entry.path().string());
        target(bytes->data(), bytes->size());
        ++n;
    }
    return n;
}

TEST(FuzzSeeds, ReplayWithoutAFinding) {
    EXPECT_GT(Replay("profile", FuzzProfileOneInput), 0);
    EXPECT_GT(Replay("pricelist", FuzzPriceListOneInput), 0);
    EXPECT_GT(Replay("settings", FuzzSettingsOneInput), 0);
}

}  // namespace
}  // namespace zemo
