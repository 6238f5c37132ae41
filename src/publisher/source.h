#pragma once
// The catalogue compiler: catalogue source (YAML, UTF-8) to a systems configuration file.
// The source says either what the catalogue holds and leaves the layout to the catalogue builder
// (the authoring form), or gives the layout byte for byte ("layout: explicit", the form that
// dump writes for files the builder would not lay out the same way). docs/catalogue.md
// describes both.

#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace zemo {

struct SourceDiagnostic {
    int line = 0;  // 1-based line of the source; 0 when the fault has no place
    std::string message;
    bool inLanguage = false;  // the line is one of the language file's
};

// Compiles `source`. True with the file in `out`; false with every fault found in `errors`
// (in source order). A result that the loader would refuse is a fault too.
[[nodiscard]] bool CompileCatalogue(std::string_view source, Bytes& out,
                                    std::vector<SourceDiagnostic>& errors,
                                    std::string_view language = {});

// As CompileCatalogue, then the checks of the catalogue check on the result: an error of the
// check fails the compile, named at the source line of the record it concerns; its warnings go
// to `warnings` (in source order).
//
// `language`, when not empty, is a language file laid over the source before it is compiled:
// the same catalogue in another language. It holds `texts` (the groups as in the source; each
// text given replaces or adds that number's) and `records` (by record id: `descr`, and `text`,
// a list that replaces the record's text lines in order), nothing else.
[[nodiscard]] bool CompileCheckedCatalogue(std::string_view source, Bytes& out,
                                           std::vector<SourceDiagnostic>& errors,
                                           std::vector<SourceDiagnostic>& warnings,
                                           std::string_view language = {});

}  // namespace zemo
