#pragma once
// The program's own texts of the quotation exports and the part lists (beyond the catalogue's
// numbered texts), kept together so that they can be given numbers: the menu items, the
// captions and headings of their windows, the file types of their file dialogs, and their
// messages.

#include <string_view>

namespace zemo {

// The menu items ("~" marks the mnemonic).
inline constexpr int kExportCommand = 952;
inline constexpr int kNewFromPartListCommand = 953;
inline constexpr int kWhichSystemsFitCommand = 954;
inline constexpr std::string_view kExportItem = "~Export...";
inline constexpr std::string_view kNewFromPartListItem = "New from Part ~List...";
inline constexpr std::string_view kWhichSystemsFitItem = "Which Systems ~Fit...";

// The export's file dialog.
inline constexpr std::string_view kExportDialogTitle = "Export";
inline constexpr std::string_view kCsvFileType = "CSV files (*.csv)";
inline constexpr std::string_view kJsonFileType = "JSON files (*.json)";

// The part list's file dialog, and what the build says.
inline constexpr std::string_view kPartListDialogTitle = "New from Part List";
inline constexpr std::string_view kPartListFileType = "Part lists (*.csv)";
inline constexpr std::string_view kTextListFileType = "Text part lists (*.txt)";
inline constexpr std::string_view kPartListCaption = "New from Part List";
inline constexpr std::string_view kPartListUnreadable = "The part list cannot be read:";
inline constexpr std::string_view kPartListNoSystem =
    "The part list names no base system, so no configuration can be built from it.";
inline constexpr std::string_view kPartListBuiltAll = "Every part of the list was added.";
inline constexpr std::string_view kPartListRefused = "Not every part of the list was added:";
inline constexpr std::string_view kBeforePartList = "a configuration is built from a part list";

// The window of the systems that fit.
inline constexpr std::string_view kFitCaption = "Which Systems Fit";
inline constexpr std::string_view kFitSystemHeading = "System";
inline constexpr std::string_view kFitDescriptionHeading = "Description";
inline constexpr std::string_view kFitTotalHeading = "Total";
inline constexpr std::string_view kFitSlotsHeading = "Free slots";
inline constexpr std::string_view kFitBaysHeading = "Free bays";
inline constexpr std::string_view kFitAnswerHeading = "Fits?";
inline constexpr std::string_view kFitYes = "Yes";
inline constexpr std::string_view kFitWhy = "No: Why?";
inline constexpr std::string_view kFitChooseButton = "&Build on This System";
inline constexpr std::string_view kFitHint =
    "Choose a system that fits to build the configuration on it; choose one that does not to "
    "see why.";
inline constexpr std::string_view kBeforeFit = "the configuration is built on another system";

}  // namespace zemo
