#pragma once
// The widths of vector code that the loops over text bytes come in (the text reader's marking
// of control bytes, the catalogue's character conversion), and which of them this processor
// runs. The builds take no -march: SSE2 is the x86 baseline and the wider ones are chosen at
// run time, so that one build runs on every machine and uses the widest each one has.
//
//     #if defined(ZEMO_VECTORS_X86)
//         switch (WidestVectors()) { case VectorWidth::Avx512bw: ...; }
//     #endif

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
#define ZEMO_VECTORS_X86 1
#endif

namespace zemo {

enum class VectorWidth : uint8_t { Plain, Sse2, Avx2, Avx512bw };

// Whether this processor runs code of `width`: Plain always, the others only in a build where
// ZEMO_VECTORS_X86 is defined.
bool RunsVectors(VectorWidth width);
// The widest width it runs.
VectorWidth WidestVectors();

}  // namespace zemo
