#pragma once
// Reading a catalogue source: the YAML (UTF-8) parsed, a language file laid over it, and every
// record, entry, reference, pool end and numbered text taken into a CatalogueSource, each fault
// a diagnostic at its line. Nothing is laid out yet (publisher/sourceassembler.h).
//
//     CatalogueSource source;
//     if (SourceReader(errors).Read(text, language, source)) ...

#include <string_view>
#include <vector>

#include "publisher/source.h"
#include "publisher/sourcemodel.h"

namespace zemo {

class SourceReader {
  public:
    explicit SourceReader(std::vector<SourceDiagnostic>& diags);

    // `text` (and `language`, when not empty) into `source`: true when it was read without a
    // fault; the faults are added to the diagnostics.
    bool Read(std::string_view text, std::string_view language, CatalogueSource& source);

  private:
    class Impl;
    std::vector<SourceDiagnostic>& diags_;
};

}  // namespace zemo
