#pragma once
// Assembling a catalogue source that was read (publisher/sourcereader.h) into the bytes of a
// systems configuration file: laid out by the catalogue builder, or placed byte for byte as the
// explicit layout says; then what the loader and the catalogue check say of the result, named
// at the source lines of the records they concern.
//
//     SourceAssembler assembler(source, errors);
//     if (assembler.Assemble(file) && assembler.Loads(file)) assembler.Check(file, warnings);

#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "publisher/source.h"
#include "publisher/sourcemodel.h"

namespace zemo {

class SourceAssembler {
  public:
    SourceAssembler(CatalogueSource& source, std::vector<SourceDiagnostic>& diags);

    // The file, laid out as the source asks; false with the faults added to the diagnostics.
    bool Assemble(Bytes& out);
    // Whether the loader takes the file; when not, why, with the check's refusals at their
    // lines.
    bool Loads(const Bytes& out);
    // The findings of the catalogue check on the compiled file, at the lines they concern: its
    // errors to the diagnostics, its warnings to `warnings`.
    void Check(const Bytes& out, std::vector<SourceDiagnostic>& warnings);

  private:
    void Err(const YAML::Mark& m, std::string why);
    std::string NearestId(const std::string& id) const;
    std::optional<int> RecordIndex(const SrcRef& r);
    bool AssembleAuto(Bytes& out);
    std::optional<ImageRef> TextTarget(const SrcRef& r);
    bool AssembleExplicit(Bytes& out);
    // The check's place with the source's name for the record in front, when it has an id:
    // "dt325 (pool 0 offset 0 "DT325")".
    std::string Named(const std::string& where) const;
    // The source line of the record or pool end that a check finding names ("pool P offset O
    // ..."): what the layout placed there. Null when the finding names no such place.
    YAML::Mark MarkOf(const std::string& where) const;

    CatalogueSource& src_;
    std::vector<SourceDiagnostic>& diags_;
};

}  // namespace zemo
