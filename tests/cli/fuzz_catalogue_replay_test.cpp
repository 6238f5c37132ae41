// The seeds of fuzz_catalogue, replayed through the target.

#include "fuzz_seeds.h"

#define LLVMFuzzerTestOneInput FuzzCatalogueOneInput
#include "../../fuzz/fuzz_catalogue.cpp"
#undef LLVMFuzzerTestOneInput

namespace zemo {
namespace {

TEST(FuzzSeeds, Catalogue) {
    EXPECT_GT(test::ReplaySeeds("catalogue", FuzzCatalogueOneInput), 0);
}

}  // namespace
}  // namespace zemo
