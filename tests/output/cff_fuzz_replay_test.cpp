// Replays the seed files of the .CFF loader's fuzz target through the target itself, so that
// every build runs its checks on them; the seeds are valid files, and each is loaded.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/atomicfile.h"

#define LLVMFuzzerTestOneInput FuzzCffOneInput
#include "../../fuzz/fuzz_cff.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

TEST(CffFuzzSeeds, AreLoadedAndPassTheTargetsChecks) {
    const std::filesystem::path seeds =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/seeds/cff";
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().string());
        const std::optional<Bytes> bytes = ReadWholeFile(entry.path().string());
        ASSERT_TRUE(bytes);
        WorkAreas areas;
        ASSERT_TRUE(areas.Allocate());
        EXPECT_EQ(DecodeConfig(*bytes, areas), 0);
        FuzzCffOneInput(bytes->data(), bytes->size());
        ++n;
    }
    EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace zemo
