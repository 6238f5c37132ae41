// Feeds arbitrary bytes to the catalogue tools: check must walk any file without leaving it, and
// name a refusal exactly for the files the loader refuses; every file the loader accepts must
// dump to a source that compiles back to the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "publisher/check.h"
#include "publisher/dump.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zemo::ByteSpan file(data, size);
    zemo::CheckReport report = zemo::CheckCatalogue(file);
    bool refusal = std::any_of(report.findings.begin(), report.findings.end(),
                               [](const zemo::CheckFinding& f) { return f.refusal; });
    zemo::Catalogue cat;
    int16_t initError = -1;
    bool loads = cat.Load(file, initError) == 0;
    if (refusal == loads)
        __builtin_trap();
    if (!loads)
        return 0;
    std::string source, why;
    if (!zemo::DumpCatalogue(file, source, why))
        __builtin_trap();
    zemo::Bytes back;
    std::vector<zemo::SourceDiagnostic> errors;
    if (!zemo::CompileCatalogue(source, back, errors) ||
        !std::equal(back.begin(), back.end(), file.begin(), file.end()))
        __builtin_trap();
    return 0;
}
