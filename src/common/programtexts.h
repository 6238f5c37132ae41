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
#include <vector>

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
    AboutProgramAuthor = 1121,
    AboutProgramContact = 1122,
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
    // Explanations: the lines of a refusal.
    WhyRefused = 1200,
    WhyRule = 1201,
    WhyRuleRecord = 1202,
    WhyInvolved = 1203,
    WhyNoPartNumber = 1204,
    WhyQuoted = 1205,
    WhyNoRecord = 1206,
    WhyLineName = 1207,
    WhyNoLine = 1208,
    WhyFree = 1209,
    WhyBuiltIn = 1210,
    // Explanations: slots and bays.
    WhySizeFull = 1211,
    WhySizeShort = 1212,
    WhySlotShape = 1213,
    WhyBayShape = 1214,
    WhyNarrowSlot = 1215,
    WhyShortSlot = 1216,
    WhyLacksAttributes = 1217,
    WhyBayWidth = 1218,
    WhyBayHeight = 1219,
    WhyNoDeviceAttribute = 1220,
    WhySlotLine = 1221,
    WhyBayLine = 1222,
    WhyTaken = 1223,
    WhyFreeNoFit = 1224,
    WhyFreeFits = 1225,
    WhySlotsSummary = 1226,
    WhyBaysSummary = 1227,
    WhyOneSlot = 1228,
    WhySlots = 1229,
    WhyOneBay = 1230,
    WhyBays = 1231,
    WhyOneUnit = 1232,
    WhyUnits = 1233,
    WhyForEachUnit = 1234,
    WhySlotNeedsEach = 1235,
    WhySlotNeeds = 1236,
    WhyFullSize = 1237,
    WhyAnySize = 1238,
    WhyWithAttribute = 1239,
    WhyWithAttributes = 1240,
    WhyBayNeedsEach = 1241,
    WhyBayNeeds = 1242,
    // Explanations: the rules of choosing.
    WhySystemIncomplete = 1250,
    WhyPathPart = 1251,
    WhyEntryOf = 1252,
    WhyResourcesExhausted = 1253,
    WhyExcludes = 1254,
    WhyMaxOneLine = 1255,
    WhyMaxLines = 1256,
    WhyLinesWith = 1257,
    WhyNeedsSlot = 1258,
    WhyNeedsBay = 1259,
    WhyWalking = 1260,
    WhyLineLimit = 1261,
    WhyLineNeeded = 1262,
    WhyPendingLimit = 1263,
    WhyPending = 1264,
    WhyOnPath = 1265,
    WhyPathLimit = 1266,
    WhyPathNumber = 1267,
    WhyChoiceLimit = 1268,
    WhyNesting = 1269,
    WhyExclusiveGroup = 1270,
    WhyExclusiveEntries = 1271,
    WhyMember = 1272,
    // Explanations: undoing and deleting.
    WhyChoice = 1275,
    WhySystemStays = 1276,
    WhySystemGoesLast = 1277,
    WhySystemNotDeleted = 1278,
    WhyCreatedTaken = 1279,
    WhySlotTakenBy = 1280,
    WhyBayTakenBy = 1281,
    // Explanations: a part list built.
    WhyNotForSystem = 1285,
    WhyOneSystem = 1286,
    WhyOnlyIncluded = 1287,
    WhyNoSuchPart = 1288,
    WhyCategoryTaken = 1289,
    WhyNotBrought = 1290,
    WhySystemRefused = 1291,
    // Price traces.
    TraceOption = 1300,
    TraceNotListed = 1301,
    TracePriceLine = 1302,
    TraceBlankField = 1303,
    TraceNotNumber = 1304,
    TraceUnpriced = 1305,
    TraceNoDiscount = 1306,
    TraceSoftwareDiscount = 1307,
    TraceHardwareDiscount = 1308,
    TraceTax = 1309,
    TraceTaxModeOne = 1310,
    TraceNoFormula = 1311,
    TraceFormula = 1312,
    TraceReadAs = 1313,
    TraceNotWorkedOut = 1314,
    TraceStep = 1315,
    TraceNoStep = 1316,
    TraceUnitPrice = 1317,
    TraceQuantityOne = 1318,
    TraceQuantity = 1319,
    TraceLineTotal = 1320,
    TraceShown = 1321,
    TraceTerm = 1322,
    TraceTotalLine = 1323,
    TraceNoSuchLine = 1324,
    TraceNotPriced = 1325,
    TraceInListLine = 1326,
    TraceInListTotal = 1327,
    TraceLineChanged = 1328,
    TraceNoPart = 1329,
    // The months of the quotation's date, three characters each.
    MonthJan = 1400,
    MonthFeb = 1401,
    MonthMar = 1402,
    MonthApr = 1403,
    MonthMay = 1404,
    MonthJun = 1405,
    MonthJul = 1406,
    MonthAug = 1407,
    MonthSep = 1408,
    MonthOct = 1409,
    MonthNov = 1410,
    MonthDec = 1411,
    // Why start-up failed, below the start-up failure box's text.
    StartupNotIn = 1420,
    StartupCannotOpen = 1421,
    StartupNotPlain = 1422,
    StartupCannotRead = 1423,
    StartupLetterCase = 1424,
    StartupListName = 1425,
    StartupNamedBy = 1426,
    StartupNoPriceList = 1427,
    StartupTableFull = 1428,
    StartupProfileUnread = 1429,
    StartupNoOption = 1430,
    StartupTooManyOptions = 1431,
    StartupBrackets = 1432,
    StartupFormulaChar = 1433,
    StartupTooLong = 1434,
    StartupJoinedEquals = 1435,
    StartupNotKeyword = 1436,
    StartupNotKeywordNear = 1437,
    StartupNoValue = 1438,
    StartupValueFar = 1439,
    StartupHeadingColumns = 1440,
    StartupDateColumns = 1441,
    StartupValueMissing = 1442,
    StartupRefused = 1443,
    StartupOptionColumns = 1444,
    StartupPartPos = 1445,
    StartupBelowZero = 1446,
    StartupOutside = 1447,
    StartupColumns = 1448,
    StartupFormulaRefused = 1449,
    StartupFormulaAt = 1450,
    StartupClosesNone = 1451,
    StartupNeverClosed = 1452,
    StartupOperator = 1453,
    StartupPastColumn = 1454,
    StartupNotTerm = 1455,
    StartupFailed = 1456,
    // What start-up says once about a price list that it read, whose prices stay as read.
    NoticeControlBytes = 1460,
    NoticeNoPrices = 1461,
    NoticeOnRequest = 1462,
    NoticeMisreadOne = 1463,
    NoticeMisreadMany = 1464,
    NoticeFirstMisread = 1465,
    NoticeFieldPrice = 1466,
    NoticeFieldTax = 1467,
    NoticeDecimalComma = 1468,
    NoticePartlyRead = 1469,
    NoticeLinesOne = 1470,
    NoticeLinesMany = 1471,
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

// The program texts as a catalogue gives them (refdata's Texts), or the English defaults: what
// the engine's explanations and traces are written with.
class ProgramWords {
  public:
    virtual ~ProgramWords() = default;
    // Program text `id`, whole, with no placeholder filled in.
    virtual std::string Program(ProgramText id) const = 0;
    // Program text `id` with its placeholders filled in (see FillIn).
    std::string Say(ProgramText id, std::initializer_list<std::string_view> args = {}) const;
};

// The English defaults, for a run with no catalogue and for the command line's own reports.
const ProgramWords& EnglishWords();

// The texts of `words` (in the window character set, as catalogues store them) in UTF-8: for
// a terminal, or a text that file names in UTF-8 are put into.
class Utf8Words final : public ProgramWords {
  public:
    explicit Utf8Words(const ProgramWords& words) : words_(words) {}
    std::string Program(ProgramText id) const override;

  private:
    const ProgramWords& words_;
};

// What a line of an explanation or a trace says. It travels with the line's text, so that a
// tooltip picks the lines it shows by what they say, whatever the language.
enum class LineKind : uint8_t {
    Other,
    Refused,    // what was refused
    Rule,       // the rule that refused it
    Involved,   // a part of the configuration the rule met
    Detail,     // the arithmetic of slots, bays and limits
    Part,       // the line a trace is of
    Option,     // the pricing option
    PriceList,  // the price list line, or that there is none
    Discount,
    Tax,
    Formula,
    Step,
    UnitPrice,
    Quantity,
    LineTotal,
    InTheList,  // the cells as the list shows them
    Term,       // one line's part of the total
    Total,
};

struct KindLine {
    LineKind kind = LineKind::Other;
    std::string text;
    bool operator==(const KindLine&) const = default;
};

// The lines' texts, in order.
std::vector<std::string> LineTexts(const std::vector<KindLine>& lines);

// The numbers of the placeholders "%1" .. "%9" that `text` uses, as bits (bit 1 for %1); "%%"
// is none.
unsigned Placeholders(std::string_view text);

// `pattern` with "%1" .. "%9" replaced by the arguments (a number past the arguments gives
// nothing) and "%%" by "%".
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// A program text that holds a mnemonic mark "~" with the mark as the platform writes it ("&").
std::string AmpersandMnemonic(std::string_view text);

}  // namespace zemo
