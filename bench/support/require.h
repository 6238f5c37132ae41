#pragma once
// Stops a benchmark whose set-up failed: figures measured over a broken fixture mean nothing.

#include <cstdio>
#include <cstdlib>

namespace zemo {

inline void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
        std::abort();
    }
}

}  // namespace zemo
