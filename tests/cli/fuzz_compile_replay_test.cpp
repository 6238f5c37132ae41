// The seeds of fuzz_compile, replayed through the target.

#include "fuzz_seeds.h"

#define LLVMFuzzerTestOneInput FuzzCompileOneInput
#include "../../fuzz/fuzz_compile.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

TEST(FuzzSeeds, Compile) {
    EXPECT_GT(test::ReplaySeeds("compile", FuzzCompileOneInput), 0);
}

}  // namespace
}  // namespace zemo
