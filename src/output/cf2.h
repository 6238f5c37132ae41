#pragma once
// The second export (.CF2), written after every save of a configuration or a text report when
// the program was started with -a: one record per configuration line that has a part number and
// a quantity, for other programs to read.
//
//     SecondExport cf2(areas, names, startup, ui);
//     files.SaveConfig(209);
//     cf2.WriteCF2();            // QUOTE.CFF -> QUOTE.CF2, the new name left in szFileName
//
// A record is the 7 characters of the part number, 8 blanks, the 30 characters of the
// description, the quantity digit times NumSystems as "%5.0f" (wider when it needs more than five
// characters) and CR LF: 52 bytes. The bytes are the lines' own, with no conversion.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/areas.h"
#include "common/bytes.h"
#include "common/filewriter.h"
#include "output/cff.h"
#include "refdata/startup.h"

namespace zemo {

inline constexpr int kCf2RecordBytes = 52;

// The export of lines 0 .. curline - 1, however many there are.
Bytes BuildCF2(const WorkAreas& areas);
// The export's name: the extension of `name` (from the last "." of its last path component)
// replaced by ".CF2", or ".CF2" appended when it has none.
std::string CF2Name(std::string_view name);

class SecondExport {
  public:
    // `startup` gives AltOutput, which the command line sets.
    SecondExport(const WorkAreas& areas, OutputNames& names, const Startup& startup, Ui& ui)
        : areas_(areas), names_(names), startup_(startup), ui_(ui) {}

    // 0 when the export is switched off, when szFileName names no file (nothing is created
    // then), or when the file was written; 4 when it failed: szFileName becomes 79 blanks when
    // the file could not be created. Sets no message; a failure shows the error box.
    [[nodiscard]] int WriteCF2();

    // The file calls of the export (tests put a failing one here).
    void SetFileWriter(FileWriter& writer) { writer_ = &writer; }

  private:
    const WorkAreas& areas_;
    OutputNames& names_;
    const Startup& startup_;
    Ui& ui_;
    FileWriter disk_;
    FileWriter* writer_ = &disk_;
};

}  // namespace zemo
