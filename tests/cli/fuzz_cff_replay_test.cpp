// The seeds of fuzz_cff, replayed through the target.

#include "fuzz_seeds.h"

#define LLVMFuzzerTestOneInput FuzzCffOneInput
#include "../../fuzz/fuzz_cff.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

TEST(FuzzSeeds, Cff) {
    EXPECT_GT(test::ReplaySeeds("cff", FuzzCffOneInput), 0);
}

}  // namespace
}  // namespace zemo
