#pragma once
// The text report: the configuration as a plain-text quotation for a 74-column page (title,
// customer information, pricing option, free slots, dates and version, the priced lines, the
// total and the closing lines), or only the lines of the one marked group. Written to a new
// file (Save Text 201, Save Text as 205), appended to one (Append Text 382, Append Text to 380)
// or put on the clipboard (Copy 223). Lines end in CR LF; texts are copied as they are in
// memory. The report has no size limit. A new report replaces the old file only once it is
// wholly written (temporary file and rename); an appended one goes to the end of the file.
//
//     TextReport report(cfg, texts, list, pricing, startup, ui, names);
//     report.WriteFile(201);      // 0 written or cancelled, 4 failed (message in msg1)
//     report.DoCopy();            // 4 when there is nothing to copy or no clipboard
//     out << report.Report();     // the bytes Save Text would write
//
// Messages left in the message line:
//     10  a save has started; stays when the file cannot be created or written
//     2   cancelled in the warning or the file dialog, or no file name
//     27  the name's extension is one of .CMD .SCN .SYS .DLL .PRC .CFG .EXE .CFF
//     4/5 the marked group's / the whole configuration's report was written
//     22/23 the same copied to the clipboard

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/filewriter.h"
#include "common/loadstatus.h"
#include "display/pricelist.h"
#include "engine/workcfg.h"
#include "output/cff.h"
#include "platform/ui.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kCmdSaveText = 201;
inline constexpr int kCmdSaveTextAs = 205;
inline constexpr int kCmdAppendTextTo = 380;
inline constexpr int kCmdAppendText = 382;
inline constexpr int kCmdCopy = 223;

// The messages of saving, appending and copying the report.
namespace reportmsg {
inline constexpr int kWriting = 10;           // shown while writing; stays when the write fails
inline constexpr int kCancelled = 2;          // cancelled, or no file name
inline constexpr int kRefusedExtension = 27;  // a program's or a system file's extension
inline constexpr int kWrittenMarked = 4;      // the marked group written
inline constexpr int kWritten = 5;            // the whole configuration written
inline constexpr int kCopiedMarked = 22;      // the marked group copied
inline constexpr int kCopied = 23;            // the whole configuration copied
}  // namespace reportmsg

inline constexpr int kReportColumns = 74;
inline constexpr char kProgramVersion[] = "v2.00W";

// The file dialog of the text commands.
FileDialogParams TextFileDialog(const Texts& texts, int siract);
// Upper-cases the name's extension in place (from the last "." of its last path component to
// the end) and tells whether it is one of the refused extensions (four characters compared). A
// name without extension is left as it is.
bool RefusedTextExtension(std::string& path);

class TextReport {
  public:
    TextReport(WorkConfig& cfg, Texts& texts, const PriceList& list, const DisplayPricing& pricing,
               const Startup& startup, Ui& ui, OutputNames& names)
        : cfg_(cfg),
          texts_(texts),
          list_(list),
          pricing_(pricing),
          startup_(startup),
          ui_(ui),
          names_(names) {}

    // Builds the report into `buffer` (replacing its contents; c_str() gives the terminator)
    // and sets Marked. Returns its length in bytes.
    size_t DoWrite(std::string& buffer);
    // The report as DoWrite builds it.
    std::string Report();

    // Save Text (201), Save Text as (205), Append Text to (380), Append Text (382): 0 written
    // or cancelled, 4 failed.
    [[nodiscard]] int WriteFile(int siract);
    // Copy (223): 4 when the configuration is empty or the clipboard refuses the text, else 0.
    [[nodiscard]] int DoCopy();

    // The file calls of saves and appends (tests put a failing one here).
    void SetFileWriter(FileWriter& writer) { writer_ = &writer; }

    // 1 when the last report covered only the marked group.
    int16_t Marked = 0;

  private:
    // The marked group's first line and line count, or false when no group is marked.
    bool FindMarkedGroup(int& first, int& count) const;
    void WriteHeader(std::string& out);
    void WriteItemLine(std::string& out, int line);
    void WriteTrailer(std::string& out);

    WorkConfig& cfg_;
    Texts& texts_;
    const PriceList& list_;
    const DisplayPricing& pricing_;
    const Startup& startup_;
    Ui& ui_;
    OutputNames& names_;
    FileWriter disk_;
    FileWriter* writer_ = &disk_;
};

}  // namespace zemo
