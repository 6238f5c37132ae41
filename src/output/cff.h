#pragma once
// Saved configurations (.CFF files): the file image of the working configuration areas, the
// checks a file must pass before anything of it is loaded, and the commands Save Configuration
// (208), Save Configuration as (209) and Get Configuration (206) with their file dialog,
// overwrite warning and messages. Also what the text report and the second export share with
// them: the current output file names, the warning box and where a file name's extension is.
//
//     OutputNames names;
//     ConfigFiles files(cfg, texts, ui, names, undo, pricing, buttons, window);
//     files.SaveConfig(208);     // then SecondExport::WriteCF2, whatever the result
//     files.GetConfig();         // the caller asks for the list's end and invalidates after
//
// The file is the 28-byte header, then the labels (only when LabelCount > 0), the 248 bytes of
// customer fields, the resource records (only when LastRes > 0, so a configuration with one
// record is stored without it), the undo groups 0 .. LastGroup and the lines 0 .. SaveLines - 1;
// every length comes from the file's own header. A file is loaded only when all of it fits the
// areas and agrees with itself; otherwise it is refused with message 32 (33 for a release below
// 700) and the configuration is left as Clear leaves it, with nothing of the file in it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/areas.h"
#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/filewriter.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/ui.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr int kCmdSaveConfig = 208;
inline constexpr int kCmdSaveConfigAs = 209;

// The release written, and the oldest one read.
inline constexpr uint16_t kCffRelease = 702;
inline constexpr uint16_t kCffOldestRelease = 700;
inline constexpr int kCffCustomerBytes = kCustomerFields * kCustomerFieldBytes;  // 248
// The longest file that can be loaded; bytes after the last section are not read.
inline constexpr size_t kCffMaxBytes = size_t{kCfgHeaderBytes} + kMaxLabels * kLabelBytes +
                                       kCffCustomerBytes + kMaxResources * kResBytes +
                                       kMaxGroups * kGroupBytes + kMaxLines * kLineBytes;

// The messages of saving and loading.
namespace cffmsg {
inline constexpr int kSaving = 10;         // shown while saving; stays when the save fails
inline constexpr int kCancelled = 2;       // save cancelled, or no file name
inline constexpr int kNotCff = 28;         // the name has another extension
inline constexpr int kSaved = 30;          // saved
inline constexpr int kCannotOpen = 31;     // the file to load cannot be opened or read
inline constexpr int kDamaged = 32;        // too short, or not a consistent configuration
inline constexpr int kOldRelease = 33;     // release below 700
inline constexpr int kLoadCancelled = 34;  // loading cancelled in the file dialog
}  // namespace cffmsg

// The current output file names (window character set), shared by saving and loading, the
// text report and the second export.
struct OutputNames {
    std::string szFileName;     // what the last operation chose, saved or loaded
    std::string szCfgFileName;  // the configuration's file; empty until one is saved or loaded
};

// What a file name becomes when a file cannot be created: 79 blanks.
std::string BlankFileName();
// A name that begins with five blanks (or is empty) names no file.
bool NamesNoFile(std::string_view name);

// The warning before a file is replaced: "Warning", "You are about to overwrite file:\n" and the
// name, OK and Cancel, the stop icon. True when the user pressed OK.
bool ConfirmOverwrite(Ui& ui, const Texts& texts, std::string_view name);

// The error box of a save that failed (a configuration, a text report, an append, the export):
// under the platform's error caption, the file's name and the system's reason. The message line
// keeps what the save left there.
void ReportSaveFailure(Ui& ui, std::string_view fileName, int error);

// Where the extension of a file name begins: the last "." of its last path component, or npos.
size_t ExtensionPos(std::string_view path);
// The name rule of a configuration file: ".CFF" appended to a name without extension; otherwise
// the extension upper-cased in place, and false when it does not begin with ".CFF".
bool ApplyCffExtension(std::string& name);

// The file dialog of command 206, 208 or 209.
FileDialogParams CffDialogParams(const Texts& texts, int command);

// SaveLen: 276 + 30 x LabelCount + 18 x LastRes + 154 x LastGroup + 54 x SaveLines, modulo
// 65,536. It is not the file's length.
uint16_t SaveLen(int labelCount, int lastRes, int lastGroup, int saveLines);
// Sets the save fields of the header in the areas: SaveLines (curline + 2), SaveLen, LineCap.
void FillSaveFields(WorkAreas& areas);
// The file image of the areas, with "V7" and release 702 in its header (the areas' header is
// taken as it is otherwise: call FillSaveFields first). Empty when the header's counts do not fit
// the areas (never the case for a configuration the engine built).
Bytes EncodeConfig(const WorkAreas& areas);
// The image a save would write now (the save fields filled in, then EncodeConfig), without
// changing the areas.
Bytes SaveImage(const WorkAreas& areas);

// What an image records of a configuration, to tell whether giving it up loses anything: the
// image with the lines' price columns blanked. Every load prices its lines again under the
// pricing option then in force, so the prices a file holds are never read back; another pricing
// option, or a price list that has moved, changes nothing a file records.
Bytes RecordedPart(Bytes image);

// Checks a file image: 0 when it can be loaded, else the message that refuses it (32, or 33).
[[nodiscard]] int CheckConfigImage(ByteSpan file);
// Loads a file image that CheckConfigImage accepted: every area takes the file's contents, and
// what the file does not hold is as at start-up (so nothing of an earlier configuration
// remains); curline = SaveLines - 2; no line is marked.
void ApplyConfigImage(ByteSpan file, WorkAreas& areas);
// Both: 0 loaded, or the refusing message with the areas untouched.
[[nodiscard]] int DecodeConfig(ByteSpan file, WorkAreas& areas);

// The main window title a configuration id gives: the id (customer field 0, up to its
// terminator) when it is not empty and its first 8 characters are not all blanks; nullopt for the
// default title.
std::optional<std::string> ConfigIdTitle(const uint8_t* customerArea);

// The parts of the main window a loaded configuration changes.
class ConfigWindow {
  public:
    virtual ~ConfigWindow() = default;
    // chTotSys, the text of the number-of-systems dialog.
    virtual void SetTotSys(std::string_view text) = 0;
    // The main window's title; nullopt: its default title (WindowTitle).
    virtual void SetMainTitle(std::optional<std::string_view> title) = 0;
};

class ConfigFiles {
  public:
    ConfigFiles(WorkConfig& cfg, Texts& texts, Ui& ui, OutputNames& names, Undo& undo,
                EnginePricing& pricing, MainButtons& buttons, ConfigWindow& window)
        : cfg_(cfg),
          texts_(texts),
          ui_(ui),
          names_(names),
          undo_(undo),
          pricing_(pricing),
          buttons_(buttons),
          window_(window) {}

    // Commands 208 (under the configuration's name, after the warning) and 209 (always asks).
    // 0 saved (message 30), 2 cancelled (message 2), 4 failed (message 28, or message 10 kept).
    [[nodiscard]] int SaveConfig(int command);
    // Command 206. 0 loaded; 2 the file cannot be opened or read (message 31, nothing changed);
    // 4 cancelled (message 34, nothing changed) or refused (message 32 or 33, the
    // configuration cleared). A loaded configuration is priced again (ReCalc), its groups'
    // buttons are set as after each choice, the slot and bay counts are taken from its records,
    // and chTotSys and the main window's title follow it.
    [[nodiscard]] int GetConfig();
    // Get Configuration without its dialog: the file `name` (window character set) loaded as
    // GetConfig loads the file chosen, with the same results and messages. When the file cannot
    // be opened or read (result 2), `why` (when given) tells why.
    [[nodiscard]] int LoadConfig(std::string_view name, ReadFailure* why = nullptr);
    // The rest of a load, from the file's bytes (read under szFileName): 0 loaded, 4 refused
    // (message 32 or 33, the configuration cleared).
    [[nodiscard]] int LoadConfigImage(ByteSpan file);
    // Puts back a configuration that SaveImage took (after work done on the areas in between):
    // loaded as LoadConfigImage loads it, its file name and whether it has changes that are not
    // saved kept as they were. 0, or 4 when the image is refused.
    [[nodiscard]] int RestoreConfigImage(ByteSpan image);

    // The file that the last load could not open or read, and why (the system's reason when
    // it gave one); nullopt when the last load read its file (or none was tried).
    struct OpenFailure {
        std::string name;  // window character set, as chosen
        ReadFailure why = ReadFailure::CannotOpen;
        int error = 0;  // errno of the failed call, 0 when none
    };
    const std::optional<OpenFailure>& LastOpenFailure() const { return lastOpenFailure_; }

    // Whether the configuration holds lines and is not what was last saved or loaded (what its
    // image records differs from the file's): what ending the program now would lose.
    bool HasUnsavedChanges() const;

    // The file calls of saves (tests put a failing one here).
    void SetFileWriter(FileWriter& writer) { writer_ = &writer; }

  private:
    // The name to save under, after the warning or the dialog; nullopt when cancelled.
    std::optional<std::string> SaveName(int command);

    WorkConfig& cfg_;
    Texts& texts_;
    Ui& ui_;
    OutputNames& names_;
    Undo& undo_;
    EnginePricing& pricing_;
    MainButtons& buttons_;
    ConfigWindow& window_;
    FileWriter disk_;
    FileWriter* writer_ = &disk_;
    // What the file last saved or loaded records (RecordedPart; empty before either).
    Bytes lastRecorded_;
    std::optional<OpenFailure> lastOpenFailure_;
};

// A path of the window character set as the file system takes it.
std::string FileSystemPath(std::string_view name);

}  // namespace zemo
