#pragma once
// `zemo prices check [-C DIR]`: the pricing profile and its price lists, checked the way
// start-up reads them.

#include <ostream>

namespace zemo {

// argv[1] is "prices", argv[2] the tool. Returns 0 nothing to report, 1 warnings only, 2 errors
// or a usage error.
int RunPricesCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace zemo
