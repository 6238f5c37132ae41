// Feeds arbitrary text to the catalogue compiler as a source: source, file, load, check. A
// source that compiles gives a file the loader accepts and the check finds no refusal in, which
// dumps back to a source of the same file; with the checks on, a compiled file has no error.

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
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    zemo::Bytes file;
    std::vector<zemo::SourceDiagnostic> errors, warnings;
    if (!zemo::CompileCatalogue(source, file, errors)) {
        if (errors.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    zemo::Catalogue cat;
    int16_t initError = -1;
    if (cat.Load(file, initError) != 0)
        __builtin_trap();
    const zemo::CheckReport report = zemo::CheckCatalogue(file);
    for (const zemo::CheckFinding& f : report.findings)
        if (f.refusal)
            __builtin_trap();
    std::string dumped, why;
    if (!zemo::DumpCatalogue(file, dumped, why))
        __builtin_trap();
    zemo::Bytes back;
    if (!zemo::CompileCatalogue(dumped, back, errors) || back != file)
        __builtin_trap();

    zemo::Bytes checked;
    const bool clean = zemo::CompileCheckedCatalogue(source, checked, errors, warnings);
    if (clean != (report.errors() == 0) || (clean && checked != file))
        __builtin_trap();
    return 0;
}
