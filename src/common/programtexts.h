#pragma once
// The program's own texts: every text it shows that no other numbered text of the catalogue
// gives (the explanation and trace windows, the unsaved-changes question, its own menu items,
// the help window, the file dialogs, printing, the start-up box, ...). Each has a number of its
// own (1000 and up, in text group 690 of the catalogue) and an English default, used when the
// catalogue does not give the text, so a catalogue without them shows what it always showed.
//
//     std::string hint = texts.Program(ProgramText::WhyHint);
//     std::string q = FillIn(texts.Program(ProgramText::UnsavedQuit), {});
//     std::string t = FillIn(texts.Program(ProgramText::TraceTotalTip), {"3"});   // "%1" -> 3
//
// A new text: add it to the enum and to kProgramTexts (programtexts.cpp), never renumber one
// that is there (catalogues hold the numbers), and list it in docs/catalogue.md.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zemo {

inline constexpr uint16_t kGroupProgram = 690;

enum class ProgramText : uint16_t {
    // The message line's explanation hint and the text windows.
    WhyHint = 1000,
    WhyTipMore = 1001,
    ExplanationCaption = 1002,
    TraceCaption = 1003,
    TraceTipMore = 1004,
    TraceCaptionTotal = 1005,
    TraceTotalTip = 1006,
    TextWindowCopy = 1010,
    TextWindowClose = 1011,
    // Giving up a configuration whose changes are not saved.
    UnsavedQuit = 1020,
    UnsavedOpen = 1021,
    UnsavedClear = 1022,
    // The program's own menu items.
    MenuWhyRefused = 1030,
    MenuTracePrice = 1031,
    // Help.
    HelpBack = 1040,
    HelpIndexButton = 1041,
    HelpClose = 1042,
    HelpIndexTitle = 1043,
    HelpMissingTitle = 1044,
    HelpMissingText = 1045,
    HelpMissingLink = 1046,
    HelpNotAvailable = 1047,
    HelpNotAvailableCaption = 1048,
    HelpWindowTitle = 1049,
    // The side windows' first titles.
    SlotsWindowTitle = 1060,
    BaysWindowTitle = 1061,
    // Saving and loading.
    OverwriteCaption = 1070,
    OverwriteText = 1071,
    SaveConfigTitle = 1080,
    SaveConfigAsTitle = 1081,
    GetConfigTitle = 1082,
    ConfigFilter = 1083,
    SaveTextTitle = 1084,
    SaveTextAsTitle = 1085,
    AppendTitle = 1086,
    AppendToTitle = 1087,
    AllFilesFilter = 1088,
    UnsavableName = 1089,
    // Printing.
    PrinterInitFailed = 1100,
    PrintErrorCaption = 1101,
    PrintFailed = 1102,
    PrintCancelled = 1103,
    PrintNoDisk = 1104,
    PrintNoMemory = 1105,
    PrintGeneralError = 1106,
    PrintToFileTitle = 1107,
    // The start-up failure box.
    StartupCaption = 1110,
    StartupProfile = 1111,
    StartupPriceList = 1112,
    StartupMemory = 1113,
    StartupCatalogue = 1114,
    StartupUnknown = 1115,
    // Dialogs whose caption no other text gives.
    AboutCaption = 1120,
    // Quotations out and part lists in.
    MenuExport = 1130,
    MenuNewFromPartList = 1131,
    MenuWhichSystemsFit = 1132,
    ExportTitle = 1133,
    CsvFilter = 1134,
    JsonFilter = 1135,
    PartListTitle = 1136,
    TextListFilter = 1137,
    PartListUnreadable = 1138,
    PartListNoSystem = 1139,
    PartListBuiltAll = 1140,
    PartListRefused = 1141,
    PartListNotAdded = 1142,
    UnsavedPartList = 1143,
    UnsavedFit = 1144,
    FitCaption = 1150,
    FitHint = 1151,
    FitAnswerHeading = 1152,
    FitSystemHeading = 1153,
    FitDescriptionHeading = 1154,
    FitTotalHeading = 1155,
    FitSlotsHeading = 1156,
    FitBaysHeading = 1157,
    FitYes = 1158,
    FitWhy = 1159,
    FitChoose = 1160,
    // The printed quotation.
    PageFooter = 1170,
};

struct ProgramTextInfo {
    ProgramText id;
    std::string_view english;  // the built-in default
    std::string_view use;      // where the program shows it
};

// Every program text in number order.
std::span<const ProgramTextInfo> ProgramTexts();
// The row of `number`, or nullptr for a number that is not a program text.
const ProgramTextInfo* FindProgramText(uint16_t number);
std::string_view EnglishText(ProgramText id);

// `pattern` with "%1" .. "%9" replaced by the arguments (a number past the arguments gives
// nothing) and "%%" by "%".
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// A program text that holds a mnemonic mark "~" with the mark as the platform writes it ("&").
std::string AmpersandMnemonic(std::string_view text);

}  // namespace zemo
