/*
 * Asks the compiler's built-in CPU check which vector widths this processor can run, and finds the
 * widest by trying them from wide to narrow.
 */
#include "common/vectorwidth.h"

#include <initializer_list>

namespace zemo {

bool RunsVectors(VectorWidth width) {
    switch (width) {
        case VectorWidth::Plain:
            return true;
#if defined(ZEMO_VECTORS_X86)
        case VectorWidth::Sse2:
            return true;
        case VectorWidth::Avx2:
            return __builtin_cpu_supports("avx2");
        case VectorWidth::Avx512bw:
            // The 512-bit code also takes the foundation's instructions.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
        // In a build without the x86 widths, these land here, so WidestVectors ends at Plain.
        default:
            return false;
    }
}

VectorWidth WidestVectors() {
    for (VectorWidth w : {VectorWidth::Avx512bw, VectorWidth::Avx2, VectorWidth::Sse2})
        if (RunsVectors(w))
            return w;
    return VectorWidth::Plain;
}

}  // namespace zemo
