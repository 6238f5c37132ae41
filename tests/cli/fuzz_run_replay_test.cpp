// The seeds of fuzz_run, replayed through the target.

#include "fuzz_seeds.h"

#define LLVMFuzzerTestOneInput FuzzRunOneInput
#include "../../fuzz/fuzz_run.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

TEST(FuzzSeeds, Run) {
    EXPECT_GT(test::ReplaySeeds("run", FuzzRunOneInput), 0);
}

}  // namespace
}  // namespace zemo
