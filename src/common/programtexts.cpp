/*
 * Keeps the program's own English wording in one constant table and offers the functions that look
 * a text up, fill in its values and adapt it for display. A text's id leads through EnglishText to
 * FindProgramText, whose binary search depends on the order that InNumberOrder proves at compile
 * time. ProgramWords::Say asks the virtual Program for a pattern and passes it to FillIn, so
 * another source changes the wording without touching the filling. English answers from the table,
 * while Utf8Words takes its answer from another source and converts it. The table and the shared
 * English object are constant, so lookups need no particular order.
 */
#include "common/programtexts.h"

#include <algorithm>
#include <array>

#include "common/charset.h"

namespace zemo {

namespace {

using P = ProgramText;

// Each row holds the id, the English text and a note on where the text appears and, often, what
// its placeholders stand for. A new row goes where the value of its id puts it, not at the end or
// beside a related text. In a pattern, %1 to %9 are filled in by FillIn and a percent sign meant
// as such is written %%; in button and menu texts, ~ stands before the mnemonic letter. Some texts
// are only pieces: HelpMissingText ends in a blank because a link follows it, and WhyWithAttribute
// starts with a comma because it continues a sentence.
constexpr ProgramTextInfo kProgramTexts[] = {
    {P::WhyHint, "Why? Click here or press Shift+F1",
     "drawn after a message of the message line that has an explanation"},
    {P::WhyTipMore, "Click here or press Shift+F1 for the whole explanation.",
     "last line of the message line's tooltip"},
    {P::ExplanationCaption, "Why Was It Refused?", "caption of the explanation window"},
    {P::TraceCaption, "Price Trace",
     "caption of the trace window, followed by \": \" and the line traced"},
    {P::TraceTipMore, "Double-click or right-click for the whole trace.",
     "last line of a price cell's tooltip"},
    {P::TraceCaptionTotal, "total", "the trace window's caption when it traces the total"},
    {P::TraceTotalTip, "%1 priced lines summed", "the total's tooltip: %1 is the number of lines"},
    {P::TextWindowCopy, "~Copy", "button of the explanation and trace windows"},
    {P::TextWindowClose, "C~lose", "button of the explanation and trace windows"},
    {P::UnsavedQuit,
     "The configuration has changes that are not saved.\n\nSave them before the "
     "program ends?",
     "question before Exit or the close box gives up unsaved changes"},
    {P::UnsavedOpen,
     "The configuration has changes that are not saved.\n\nSave them before "
     "another configuration is opened?",
     "question before Get Configuration gives up unsaved changes"},
    {P::UnsavedClear,
     "The configuration has changes that are not saved.\n\nSave them before "
     "the configuration is cleared?",
     "question before Clear gives up unsaved changes"},
    {P::MenuWhyRefused, "~Why Refused...\\tShift+F1",
     "Edit menu item; a backslash and \"t\" start the key hint, as in menu texts"},
    {P::MenuTracePrice, "~Trace Price...", "Edit menu item and the price list's context menu"},
    {P::HelpBack, "~Back", "button of the help window"},
    {P::HelpIndexButton, "~Index", "button of the help window"},
    {P::HelpClose, "~Close", "button of the help window"},
    {P::HelpIndexTitle, "Index",
     "title of the help index when the help file has no index panel, and of links to it"},
    {P::HelpMissingTitle, "No help for this topic", "title of the page for a missing panel"},
    {P::HelpMissingText, "The help file has no panel %1. See ",
     "page for a missing panel: %1 is its key; a link to the index follows"},
    {P::HelpMissingLink, "the index", "the link to the index on the page for a missing panel"},
    {P::HelpNotAvailable, "No Help Available", "box when the help cannot be started"},
    {P::HelpNotAvailableCaption, "Help Creation Error",
     "caption of the box when the help cannot be started"},
    {P::HelpWindowTitle, "ZEMO Help Window", "title of the help window"},
    {P::SlotsWindowTitle, "System Slots", "first title of the slot window"},
    {P::BaysWindowTitle, "System Bays", "first title of the bay window"},
    {P::OverwriteCaption, "Warning", "caption of the overwrite question"},
    {P::OverwriteText, "You are about to overwrite file:\n",
     "overwrite question, followed by the file's name"},
    {P::SaveConfigTitle, "Save Config", "file dialog of Save Configuration"},
    {P::SaveConfigAsTitle, "Save Config As", "file dialog of Save Configuration as"},
    {P::GetConfigTitle, "Get Config", "file dialog of Get Configuration"},
    {P::ConfigFilter, "Config. Files (*.CFF)", "file type of the configuration file dialogs"},
    {P::SaveTextTitle, "Save", "file dialog of Save Text"},
    {P::SaveTextAsTitle, "Save As", "file dialog of Save Text as"},
    {P::AppendTitle, "Append", "file dialog of Append Text"},
    {P::AppendToTitle, "Append Text To", "file dialog of Append Text to"},
    {P::AllFilesFilter, "All files (*.*)", "file type of the text file dialogs"},
    {P::UnsavableName,
     "The name %1 holds the character %2, which this program cannot store. Choose another "
     "name.",
     "box of the desktop's file dialog: %1 is the name chosen, %2 the character"},
    {P::PrinterInitFailed, "Unable to Initialize Printer!", "box when the printer cannot start"},
    {P::PrintErrorCaption, "Print Error", "caption of the printing boxes"},
    {P::PrintFailed, "Could not print", "printing error"},
    {P::PrintCancelled, "User cancelled printing", "printing error"},
    {P::PrintNoDisk, "Insufficient disk space", "printing error"},
    {P::PrintNoMemory, "Insufficient memory", "printing error"},
    {P::PrintGeneralError, "General error", "printing error"},
    {P::PrintToFileTitle, "Print to File", "file dialog of the printer \"PDF file\""},
    {P::StartupCaption, "Initialization Error", "caption of the start-up failure box"},
    {P::StartupProfile, "Unable to read\npricing profile file", "start-up failure box"},
    {P::StartupPriceList, "Unable to read\nprice list file", "start-up failure box"},
    {P::StartupMemory, "Unable to allocate sufficient memory", "start-up failure box"},
    {P::StartupCatalogue, "Unable to read\nsystems configuration file", "start-up failure box"},
    {P::StartupUnknown, "Unknown error on startup", "start-up failure box"},
    {P::AboutCaption, "About", "caption of the About box"},
    {P::AboutProgramAuthor, "Program: the ZEMO for Windows developers",
     "the About box's line on who made the program"},
    {P::AboutProgramContact, "Contact: your configuration data supplier",
     "the About box's line on whom to ask"},
    {P::MenuExport, "~Export...", "File menu item: the quotation written as CSV or JSON"},
    {P::MenuNewFromPartList, "New from Part ~List...",
     "File menu item: a configuration built from a part list"},
    {P::MenuWhichSystemsFit, "Which Systems ~Fit...",
     "Edit menu item: the configuration's parts built on every base system"},
    {P::ExportTitle, "Export", "title of the export's file dialog"},
    {P::CsvFilter, "CSV files (*.csv)",
     "file type of the export's and the part list's file dialogs"},
    {P::JsonFilter, "JSON files (*.json)", "file type of the export's file dialog"},
    {P::PartListTitle, "New from Part List",
     "title of the part list's file dialog, and caption of its boxes and report"},
    {P::TextListFilter, "Text part lists (*.txt)", "file type of the part list's file dialog"},
    {P::PartListUnreadable, "The part list %1 cannot be read: %2", "box: %1 is the file, %2 why"},
    {P::PartListNoSystem,
     "The part list names no base system, so no configuration can be built from it.",
     "box after a part list without a base system"},
    {P::PartListBuiltAll, "Every part of the list was added.",
     "report of a configuration built from a part list"},
    {P::PartListRefused,
     "Not every part of the list was added:", "first line of the report when parts were refused"},
    {P::PartListNotAdded, "%1 of %2 not added",
     "report: %1 copies of a part refused of the %2 listed"},
    {P::UnsavedPartList,
     "The configuration has changes that are not saved.\n\nSave them before a configuration is "
     "built from a part list?",
     "question before New from Part List gives up unsaved changes"},
    {P::UnsavedFit,
     "The configuration has changes that are not saved.\n\nSave them before the configuration is "
     "built on another system?",
     "question before a system chosen in Which Systems Fit gives up unsaved changes"},
    {P::FitCaption, "Which Systems Fit", "caption of the window of the systems that fit"},
    {P::FitHint,
     "Choose a system that fits to build the configuration on it; choose one that does not to see "
     "why.",
     "line above the table of the systems that fit"},
    {P::FitAnswerHeading, "Fits?", "column heading of the systems that fit"},
    {P::FitSystemHeading, "System", "column heading of the systems that fit"},
    {P::FitDescriptionHeading, "Description", "column heading of the systems that fit"},
    {P::FitTotalHeading, "Total", "column heading of the systems that fit"},
    {P::FitSlotsHeading, "Free slots", "column heading of the systems that fit"},
    {P::FitBaysHeading, "Free bays", "column heading of the systems that fit"},
    {P::FitYes, "Yes", "cell of a system that takes every part"},
    {P::FitWhy, "No: Why?",
     "cell of a system that does not; its explanation shows under the table"},
    {P::FitChoose, "~Build on This System", "button of the window of the systems that fit"},
    {P::PageFooter, "Page %1 of %2",
     "the printed quotation's page footer: %1 the page, %2 the pages"},
    {P::WhyRefused, "refused: %1", "explanation's first line: %1 is the part refused"},
    {P::WhyRule, "rule: %1", "explanation: %1 is the rule that refused it"},
    {P::WhyRuleRecord, "rule: %1 (%2)", "explanation: %1 the rule, %2 the record that holds it"},
    {P::WhyInvolved, "involved: %1", "explanation: %1 is a part of the configuration the rule met"},
    {P::WhyNoPartNumber, "(no part number)", "explanation: a part that has no part number"},
    {P::WhyQuoted, "\"%1\"", "explanation: a description, codes or a label quoted"},
    {P::WhyNoRecord, "(no record)", "explanation: a part the catalogue has no record of"},
    {P::WhyLineName, "line %1: %2",
     "explanation and trace: configuration line %1 and its part; a trace's caption"},
    {P::WhyNoLine, "(none)", "explanation: a configuration line that is not there"},
    {P::WhyFree, "free", "explanation: what holds a slot or bay that nothing holds"},
    {P::WhyBuiltIn, "built-in: %1", "explanation: a slot or bay held by the system's label %1"},
    {P::WhySizeFull, "%1 (full size)", "explanation: a slot's size code %1"},
    {P::WhySizeShort, "%1 (short)", "explanation: a slot's size code %1"},
    {P::WhySlotShape, "width %1, size %2, attributes %3",
     "explanation: a slot's data width, size and attribute codes"},
    {P::WhyBayShape, "widths %1, heights %2, attributes %3",
     "explanation: a bay's width, height and attribute codes"},
    {P::WhyNarrowSlot, "width %1 < %2", "explanation: a slot narrower (%1) than the card (%2)"},
    {P::WhyShortSlot, "a short slot takes no full-size card", "explanation: a slot too short"},
    {P::WhyLacksAttributes, "lacks attributes %1",
     "explanation: the codes %1 that a slot or bay lacks"},
    {P::WhyBayWidth, "does not accept width %1", "explanation: a bay and the device's width %1"},
    {P::WhyBayHeight, "does not accept height %1", "explanation: a bay and the device's height %1"},
    {P::WhyNoDeviceAttribute, "the device names no attribute",
     "explanation: a device that fits no bay"},
    {P::WhySlotLine, "slot %1 (%2): %3",
     "explanation: slot number %1, its shape %2 and what holds it or why it does not fit %3"},
    {P::WhyBayLine, "bay %1 (%2): %3", "explanation: bay number %1, as for slots"},
    {P::WhyTaken, "taken, %1", "explanation: a slot or bay held by %1"},
    {P::WhyFreeNoFit, "free, does not fit: %1", "explanation: a free slot or bay and why not"},
    {P::WhyFreeFits, "free, fits", "explanation: a free slot or bay that fits"},
    {P::WhySlotsSummary, "slots: %1 in all, %2 free, %3 of them fitting; %4 needed",
     "explanation: the slots counted"},
    {P::WhyBaysSummary, "bays: %1 in all, %2 free, %3 of them fitting; %4 needed",
     "explanation: the bays counted"},
    {P::WhyOneSlot, "%1 slot", "explanation: a count of 1"},
    {P::WhySlots, "%1 slots", "explanation: a count other than 1"},
    {P::WhyOneBay, "%1 bay", "explanation: a count of 1"},
    {P::WhyBays, "%1 bays", "explanation: a count other than 1"},
    {P::WhyOneUnit, "%1 unit", "explanation: a count of 1"},
    {P::WhyUnits, "%1 units", "explanation: a count other than 1"},
    {P::WhyForEachUnit, "%1 (%2 for each of %3)",
     "explanation: %1 slots or bays needed, %2 for each unit, %3 the units"},
    {P::WhySlotNeedsEach, "needs: %1, each %2, at least %3 bits wide%4",
     "explanation: the slots %1 a card needs, their size %2, width %3 and attributes %4"},
    {P::WhySlotNeeds, "needs: %1, %2, at least %3 bits wide%4",
     "explanation: the same for one slot"},
    {P::WhyFullSize, "full size", "explanation: the size of slot a card needs"},
    {P::WhyAnySize, "short or full size", "explanation: the size of slot a card needs"},
    {P::WhyWithAttribute, ", with attribute %1", "explanation: one attribute code needed"},
    {P::WhyWithAttributes, ", with attributes %1", "explanation: attribute codes needed"},
    {P::WhyBayNeedsEach, "needs: %1, each taking width %2 and height %3%4",
     "explanation: the bays %1 a device needs, its width %2, height %3 and attributes %4"},
    {P::WhyBayNeeds, "needs: %1, taking width %2 and height %3%4",
     "explanation: the same for one bay"},
    {P::WhySystemIncomplete,
     "the base system's own group was being built: while its selection list is open it is not "
     "undone and stays incomplete (message 20)",
     "explanation: a refusal while the base system is chosen"},
    {P::WhyPathPart, "path %1: %2", "explanation: part %2 at place %1 of an include path"},
    {P::WhyEntryOf, "entry %1 of %2", "explanation: where a rule is held: entry type %1 of %2"},
    {P::WhyResourcesExhausted,
     "the configuration's %1 resource records, its %2 labels or this choice's %3 resource uses "
     "are all in use",
     "explanation: the limits of slots and bays"},
    {P::WhyExcludes, "%1 may not be in a configuration with %2", "explanation: an exclusion"},
    {P::WhyMaxOneLine, "at most %1 line may carry part number %2",
     "explanation: a maximum count of 1"},
    {P::WhyMaxLines, "at most %1 lines may carry part number %2",
     "explanation: a maximum count other than 1"},
    {P::WhyLinesWith, "lines with %1: %2 with this choice, at most %3",
     "explanation: the lines counted against a maximum"},
    {P::WhyNeedsSlot, "every unit of %1 needs a free slot that fits it",
     "explanation: a card refused"},
    {P::WhyNeedsBay, "every unit of %1 needs a free bay that accepts it",
     "explanation: a device refused"},
    {P::WhyWalking, "walking %1", "explanation: the record %1 whose entries were walked"},
    {P::WhyLineLimit, "a configuration holds at most %1 lines", "explanation: the line limit"},
    {P::WhyLineNeeded, "line %1 would be needed for %2", "explanation: the line limit"},
    {P::WhyPendingLimit, "at most %1 group headings may wait for their first part",
     "explanation: the limit of group headings"},
    {P::WhyPending, "waiting: %1, then %2", "explanation: %1 headings waiting, then %2"},
    {P::WhyOnPath, "a part number may stand only once on an include path: %1 is already on it",
     "explanation: a part that includes itself"},
    {P::WhyPathLimit, "an include path holds at most %1 part numbers",
     "explanation: an include path too long"},
    {P::WhyPathNumber, "an include path holds at most %1 part numbers; %2 would be number %3",
     "explanation: an include path too long"},
    {P::WhyChoiceLimit, "a configuration holds at most %1 choices",
     "explanation: the limit of choices"},
    {P::WhyNesting, "attribute entries nest at most %1 levels deep",
     "explanation: entries nested too deep"},
    {P::WhyExclusiveGroup,
     "exclusive option group %1 of %2 must be answered, and the list holds none of its members",
     "explanation: a part list that answers no exclusive option"},
    {P::WhyExclusiveEntries, "entries %1 and %2 of %3",
     "explanation: where an exclusive option group is held"},
    {P::WhyMember, "member: %1", "explanation: a member of an exclusive option group"},
    {P::WhyChoice, "choice %1, %2", "explanation: choice number %1 and its first line %2"},
    {P::WhySystemStays, "the base system's group is not undone while a selection list is open",
     "explanation: Undo refused"},
    {P::WhySystemGoesLast, "the base system's group goes only when it is the last choice left",
     "explanation: Delete Mark refused"},
    {P::WhySystemNotDeleted,
     "the base system's group is not deleted while a selection list is open",
     "explanation: Delete Mark refused"},
    {P::WhyCreatedTaken, "a choice goes only when no later choice holds a slot or bay it created",
     "explanation: Delete Mark refused"},
    {P::WhySlotTakenBy, "slot %1 created by this choice is taken by %2 (choice %3)",
     "explanation: slot number %1, what holds it, and that one's choice number"},
    {P::WhyBayTakenBy, "bay %1 created by this choice is taken by %2 (choice %3)",
     "explanation: as for slots"},
    {P::WhyNotForSystem,
     "it is not offered for the base system %1 (its validsys and invalidsys entries)",
     "explanation of a part list's part: the rule"},
    {P::WhyOneSystem, "a configuration holds one base system, and it is %1",
     "explanation of a part list's part: the rule"},
    {P::WhyOnlyIncluded,
     "it is in no selection list: it comes only with another part (included, or offered as an "
     "option), and nothing chosen brought it",
     "explanation of a part list's part: the rule"},
    {P::WhyNoSuchPart, "the catalogue has no part with this part number",
     "explanation of a part list's part: the rule"},
    {P::WhyCategoryTaken, "category %1 takes one choice per configuration, and it has been chosen",
     "explanation of a part list's part: the rule"},
    {P::WhyNotBrought, "it is in no selection list, and %1, which offers it, did not bring it",
     "explanation of a part list's part: the rule"},
    {P::WhySystemRefused, "not added: the base system %1 was refused",
     "explanation of a part list's part when its base system was refused"},
    {P::TraceOption, "option: %1", "trace: the pricing option"},
    {P::TraceNotListed,
     "price list: no line gives this part: it is not priced, the column shows %1",
     "trace: a part no price list gives; %1 the price column"},
    {P::TracePriceLine, "price list: %1 line %2: price field %3, tax field %4",
     "trace: the file %1, its line %2 and the fields read"},
    {P::TraceBlankField, "blank", "trace: a field of the price list"},
    {P::TraceNotNumber, "not a number", "trace: a field of the price list"},
    {P::TraceUnpriced, "a field that is not a number leaves the part unpriced: the column shows %1",
     "trace: a part left unpriced"},
    {P::TraceNoDiscount, "discount: none (the option takes no discount): P = %1",
     "trace: %1 the list price"},
    {P::TraceSoftwareDiscount,
     "discount: software %1%% (a software part): P = %2 - %2 x %1 / 100 = %3",
     "trace: %1 the discount, %2 the list price, %3 the price discounted"},
    {P::TraceHardwareDiscount,
     "discount: hardware %1%% (not a software part): P = %2 - %2 x %1 / 100 = %3",
     "trace: as for software"},
    {P::TraceTax, "tax: mode %1: T = %2", "trace: the tax mode %1 and the tax %2"},
    {P::TraceTaxModeOne, "tax: mode 1: T = %1 (mode 1: a tax above 0 counts as 1)",
     "trace: the tax of mode 1"},
    {P::TraceNoFormula, "formula: none: the unit price is P", "trace: an option without formula"},
    {P::TraceFormula, "formula: %1 with P = %2, T = %3",
     "trace: the formula as worked out, with the price and the tax"},
    {P::TraceReadAs, "%1 read as %2", "trace: a number of the formula %1 read otherwise"},
    {P::TraceNotWorkedOut, "%1 [not worked out: %2]",
     "trace: the formula %1 and the tail %2 that pricing does not reach"},
    {P::TraceStep, "step %1: %2 %3 %4 = %5", "trace: a step of the formula"},
    {P::TraceNoStep, "no step to work out: the formula's value is %1",
     "trace: a formula of one value"},
    {P::TraceUnitPrice, "unit price: %1, shown as \"%2\"",
     "trace: the unit price and the price column"},
    {P::TraceQuantityOne, "quantity: %1 x %2 system = %3", "trace: the quantity and one system"},
    {P::TraceQuantity, "quantity: %1 x %2 systems = %3",
     "trace: the quantity and the number of systems"},
    {P::TraceLineTotal, "line total: %1 x %2 = %3", "trace: the line's amount"},
    {P::TraceShown, "%1, shown %2", "trace: an amount %1 that the list shows rounded as %2"},
    {P::TraceTerm, "line %1 (%2): %3 x %4, sum %5",
     "trace of the total: line %1, its part, quantity, unit price and the sum so far"},
    {P::TraceTotalLine, "total: %1 x %2 = %3", "trace of the total: the systems times the sum"},
    {P::TraceNoSuchLine, "line %1: the configuration has %2 lines",
     "trace: a line past the configuration's end"},
    {P::TraceNotPriced, "no part number that is priced: the line adds nothing to the total",
     "trace: a line without a priced part number"},
    {P::TraceInListLine, "in the list: unit price %1, line total %2",
     "trace window: the cells as the list shows them"},
    {P::TraceInListTotal, "in the list: total %1", "trace window: the total as the list shows it"},
    {P::TraceLineChanged, "line %1: %2 is no longer on this line of the configuration",
     "trace window: a line traced that changed"},
    {P::TraceNoPart, "no line has part number %1", "`zemo run`'s trace of a part not there"},
    {P::MonthJan, "Jan", "the quotation's date (three characters; a longer text is cut)"},
    {P::MonthFeb, "Feb", "the quotation's date"},
    {P::MonthMar, "Mar", "the quotation's date"},
    {P::MonthApr, "Apr", "the quotation's date"},
    {P::MonthMay, "May", "the quotation's date"},
    {P::MonthJun, "Jun", "the quotation's date"},
    {P::MonthJul, "Jul", "the quotation's date"},
    {P::MonthAug, "Aug", "the quotation's date"},
    {P::MonthSep, "Sep", "the quotation's date"},
    {P::MonthOct, "Oct", "the quotation's date"},
    {P::MonthNov, "Nov", "the quotation's date"},
    {P::MonthDec, "Dec", "the quotation's date"},
    {P::StartupNotIn, "%1 is not in %2", "start-up failure: file %1 missing from directory %2"},
    {P::StartupCannotOpen, "%1 in %2 cannot be opened (%3)",
     "start-up failure: file %1 of directory %2, and the system's reason %3"},
    {P::StartupNotPlain, "%1 in %2 is not a plain file", "start-up failure"},
    {P::StartupCannotRead, "%1 in %2 cannot be read", "start-up failure"},
    {P::StartupLetterCase, "%1 (file names are matched with their letter case)",
     "start-up failure: after a price list that is missing"},
    {P::StartupListName, "%1,", "start-up failure: the price list %1, before why it is unread"},
    {P::StartupNamedBy, "%1, named by %2 line %3,",
     "start-up failure: the price list %1 and the profile's line that names it"},
    {P::StartupNoPriceList, "%1: the active option names no price list (Filename = FILE)",
     "start-up failure: %1 is the profile"},
    {P::StartupTableFull,
     "the price table is full: the price list and its addenda hold more than %1 lines of parts "
     "together",
     "start-up failure"},
    {P::StartupProfileUnread, "cannot be read, or is empty", "start-up failure: the profile"},
    {P::StartupNoOption, "%1: no PriceFile line: the profile defines no pricing option",
     "start-up failure: %1 is the profile"},
    {P::StartupTooManyOptions, "an eleventh PriceFile: a profile has at most 10 pricing options",
     "start-up failure"},
    {P::StartupBrackets, "Formula: the brackets do not match", "start-up failure"},
    {P::StartupFormulaChar, "Formula: a character that is not P, T, a number, + - * / or a bracket",
     "start-up failure"},
    {P::StartupTooLong, "%1 %2 is more than %3",
     "start-up failure: keyword %1, its value %2 and the most it may be %3"},
    {P::StartupJoinedEquals, "%1 needs \"=\" as a word of its own: %1 = VALUE",
     "start-up failure: keyword %1"},
    {P::StartupNotKeyword, "'%1' is not a keyword", "start-up failure: the word %1"},
    {P::StartupNotKeywordNear, "'%1' is not a keyword (did you mean %2?)",
     "start-up failure: the word %1 and the keyword %2 nearest to it"},
    {P::StartupNoValue, "%1 has no value: write %1 = VALUE", "start-up failure: keyword %1"},
    {P::StartupValueFar, "the value of %1 starts more than 12 blanks after \"=\"",
     "start-up failure: keyword %1"},
    {P::StartupHeadingColumns,
     "Heading takes 20 characters, and they must lie within the 80 columns of the line",
     "start-up failure"},
    {P::StartupDateColumns,
     "Date takes 11 characters, and they must lie within the 80 columns of the line",
     "start-up failure"},
    {P::StartupValueMissing, "%1: \"=\" or the value is missing", "start-up failure: keyword %1"},
    {P::StartupRefused, "refused (reason %1)", "start-up failure: the profile's error number %1"},
    {P::StartupOptionColumns, "option %1: %2",
     "start-up failure: pricing option %1 (from 0) and why its columns are refused"},
    {P::StartupPartPos,
     "PartPos %1 puts the 7-character part number outside columns 1 to 80 (PartPos is 1 to %2)",
     "start-up failure"},
    {P::StartupBelowZero, "%1 %2 is below 0", "start-up failure: keyword %1 and its value"},
    {P::StartupOutside, "%1 %2 with %3 %4 reaches outside columns 1 to 80",
     "start-up failure: a position keyword and value, a length keyword and value"},
    {P::StartupColumns, "the columns of the option reach outside the 80-column line",
     "start-up failure"},
    {P::StartupFormulaRefused, "%1:%2: Formula: refused",
     "start-up failure: the profile %1 and its line %2"},
    {P::StartupFormulaAt, "%1:%2:%3: Formula: %4",
     "start-up failure: the profile, its line and column, and why the formula is refused"},
    {P::StartupClosesNone, "this \")\" closes no bracket", "start-up failure: a formula"},
    {P::StartupNeverClosed, "this \"(\" is never closed", "start-up failure: a formula"},
    {P::StartupOperator,
     "an operator where a term should stand (\"%1\" follows an operator; a negative number "
     "takes brackets: P * (-1))",
     "start-up failure: a formula"},
    {P::StartupPastColumn, "the formula's 50 characters run past column 80: start it further left",
     "start-up failure: a formula"},
    {P::StartupNotTerm, "'%1' is not P, T, a number, + - * / or a bracket",
     "start-up failure: a formula"},
    {P::StartupFailed, "start-up failed", "start-up failure of no known reason"},
    {P::NoticeControlBytes,
     "%1: %2 of %3 bytes are control characters: it is no text file (%4 of parts read, %5 with "
     "a price)",
     "price list notice: the file, its control bytes, its bytes, the lines read (1470/1471), "
     "those with a price"},
    {P::NoticeNoPrices,
     "%1: %2 of %3 lines hold no price that reads as a number: is it a price list?",
     "price list notice: the file, the lines without a price, the lines read"},
    {P::NoticeOnRequest, "%1; parts without a price are quoted as on request",
     "price list notice: what follows 1460 or 1461"},
    {P::NoticeMisreadOne,
     "%1: %2 line reads as another price than written; the first, %3 (zemo prices check lists "
     "them)",
     "price list notice: the file, one misread line, the first (1465)"},
    {P::NoticeMisreadMany,
     "%1: %2 lines read as another price than written; the first, %3 (zemo prices check lists "
     "them)",
     "price list notice: the file, the misread lines, the first (1465)"},
    {P::NoticeFirstMisread, "line %1, column %2: the %3 field %4",
     "price list notice: the first misread line, its column, its field (1466/1467), how "
     "(1468/1469)"},
    {P::NoticeFieldPrice, "price", "price list notice: the price field"},
    {P::NoticeFieldTax, "tax", "price list notice: the tax field"},
    {P::NoticeDecimalComma,
     "holds \"%1\": a comma is read as a thousands separator and left out, so it reads %2 "
     "(write the decimals after a point)",
     "price list notice: the field as written, the price it reads"},
    {P::NoticePartlyRead, "holds \"%1\": only \"%2\" is read (%3), \"%4\" is left out",
     "price list notice: the field as written, the part read, its price, the part left out"},
    {P::NoticeLinesOne, "%1 line", "price list notice: one line read"},
    {P::NoticeLinesMany, "%1 lines", "price list notice: the lines read"},
};

// Compares each row with the one before it and stops at the first pair that does not rise. The
// test is >= rather than >, so a repeated id fails as well as a misplaced one: ids 4, 7, 7 pass at
// i = 1 (4 against 7) and fail at i = 2 (7 against 7). It has to stay constexpr, since the
// static_assert below evaluates it while compiling.
constexpr bool InNumberOrder() {
    for (size_t i = 1; i < std::size(kProgramTexts); ++i)
        if (kProgramTexts[i - 1].id >= kProgramTexts[i].id)
            return false;
    return true;
}
// FindProgramText halves the table on the assumption that the numbers rise. With one row out of
// place the search could turn the wrong way and miss that row or others that are in place, and
// EnglishText would then give an empty text at run time; here the build stops instead. Gaps
// between the numbers are allowed, and an id that has no row at all passes this check, so adding
// an enumerator also means adding its row.
static_assert(InNumberOrder(), "program texts are listed once each, in number order");

}  // namespace

// Gives the whole table as a view, in rising number order. Nothing is copied: the span points at
// the static array, so it stays valid for the whole run, and the rows cannot be changed through
// it.
std::span<const ProgramTextInfo> ProgramTexts() {
    return kProgramTexts;
}

// Takes a plain number instead of an id, so a number can be tried without first being a known
// ProgramText. The result points into the static table: the caller does not own it and may keep
// it. It is null when no row has exactly that number.
const ProgramTextInfo* FindProgramText(uint16_t number) {
    // lower_bound finds the first row whose number is not below the one asked for, which is only
    // the place where it would stand. With rows 10, 20 and 30, asking for 20 gives row 20, asking
    // for 25 gives row 30, and asking for 31 gives the end. The comparison takes the row first and
    // the number second, because that is how lower_bound calls it.
    const auto it = std::lower_bound(
        std::begin(kProgramTexts), std::end(kProgramTexts), number,
        [](const ProgramTextInfo& row, uint16_t n) { return static_cast<uint16_t>(row.id) < n; });
    // Both tests are needed, in this order. A number above the last row leaves the iterator at the
    // end, which must not be dereferenced; a number in a gap leaves it on the next higher row, and
    // without the equality test that row's unrelated text would be returned.
    return it != std::end(kProgramTexts) && static_cast<uint16_t>(it->id) == number ? it : nullptr;
}

// The built-in wording for an id, straight from the table without a copy. The view refers to a
// string literal, so it may be kept after the call. Placeholders and mnemonic marks are still in
// it; FillIn deals with the former, AmpersandMnemonic with the latter.
std::string_view EnglishText(ProgramText id) {
    const ProgramTextInfo* row = FindProgramText(static_cast<uint16_t>(id));
    // An id without a row gives an empty view, so callers have no null pointer to check. No row
    // has an empty English text, which means that an empty result can only come from a missing
    // row.
    return row ? row->english : std::string_view{};
}

// The pattern comes from whichever source the object is, and the same FillIn serves them all. The
// arguments go in as the bytes they are, so they must be in the character set that Program
// delivers; with a source that gives UTF-8, a Windows-1252 argument would make a mixed string. The
// first argument replaces %1, the second %2: their order follows the pattern's numbers and not the
// places where these stand in the sentence.
std::string ProgramWords::Say(ProgramText id, std::initializer_list<std::string_view> args) const {
    // The string that Program returns is a temporary that lives until the end of this full
    // expression, so the view FillIn takes of it stays valid while it is read. FillIn returns a
    // string of its own, which refers neither to the pattern nor to the arguments.
    return FillIn(Program(id), args);
}

namespace {

// The source backed by the table above. It adds no data members, so one object can serve every
// caller; the unnamed namespace hides the class from other files, which get at it through
// EnglishWords.
class English final : public ProgramWords {
  public:
    // The view is copied into a string because Program returns by value, which lets other sources
    // build their text on the fly. An id without a row becomes an empty string, and Say then gives
    // an empty string too, whatever the arguments.
    std::string Program(ProgramText id) const override { return std::string(EnglishText(id)); }
};

}  // namespace

// Hands out one shared object by reference, so callers neither create nor delete it.
const ProgramWords& EnglishWords() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even when several threads arrive together. It does not wait for a turn among the global
    // objects, so the words can also be used while other globals are being initialised; the table
    // they read is constexpr and ready before that.
    static const English english;
    return english;
}

// Wraps another source and changes only the encoding. words_ has to deliver Windows-1252: the byte
// E9 (an e with an acute accent) becomes C3 A9, but a source that already gave C3 A9 would be
// converted again, to C3 83 C2 A9. ASCII has the same bytes in both sets, so the %, the digits and
// the ~ survive and the converted text still works as a pattern for FillIn. Nothing is kept: every
// call asks words_ afresh.
std::string Utf8Words::Program(ProgramText id) const {
    return Cp1252ToUtf8(words_.Program(id));
}

// Copies out just the text of each line. The result has one entry per input line, in the same
// order and with empty texts included, so an index into one list also fits the other; no lines
// give an empty list.
std::vector<std::string> LineTexts(const std::vector<KindLine>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const KindLine& l : lines) texts.push_back(l.text);
    return texts;
}

// Reports which arguments a text uses as a bit set: bit N is set when %N occurs. "%1 of %2 not
// added" gives 2 + 4 = 6, and "slot %1 (%2): %3" gives 2 + 4 + 8 = 14. Repeats and order leave no
// trace, so two wordings that use the same arguments in different places give equal values. Bit 0
// stays clear. The scan reads a % the same way as FillIn does, so a change to the notation has to
// be made in both.
unsigned Placeholders(std::string_view text) {
    unsigned used = 0;
    // The bound is written i + 1 < size() because size() - 1 would wrap round to a huge number for
    // an empty text. It also leaves out a % in the last position, which has no character after it
    // and which FillIn copies as a plain sign.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        const char next = text[i + 1];
        // One digit is all that counts: "%12" is %1 followed by the character 2, and "%0" is no
        // placeholder. The shift is therefore between 1 and 9, which fits any unsigned.
        if (next >= '1' && next <= '9')
            used |= 1u << (next - '0');
        // Without this step the second sign of "%%1" would be taken for the start of a
        // placeholder, though FillIn turns that text into a literal "%1". Stepping over an
        // ordinary character after a % loses nothing, since such a character could not begin a
        // placeholder.
        ++i;  // "%%" and "%N" are read whole
    }
    return used;
}

// Builds the result in one pass from left to right, and what an argument brings in is not scanned
// again: "%1, shown %2" with the arguments "%2" and "5" gives "%2, shown 5". This matters because
// an argument can be a file name that contains a %. A number may occur more than once or out of
// order. Arguments that no placeholder names are ignored, and a placeholder beyond the list leaves
// nothing, so "%1 of %2" with only "3" gives "3 of ".
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Covers ordinary characters and a % at the very end, so "50%" comes out unchanged. The
        // end test has to come before pattern[i + 1] is read, which would otherwise lie outside
        // the view.
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const char next = pattern[i + 1];
        // A doubled sign yields one, and the extra step skips its twin. In TraceSoftwareDiscount,
        // "software %1%% (a" with 10 as the first argument turns %1 into 10 and then %% into %,
        // which gives "software 10% (a".
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '1' && next <= '9') {
            const size_t k = static_cast<size_t>(next - '1');
            // The test guards the pointer arithmetic: an initializer_list has no index operator
            // and no bounds check of its own, so the argument is reached from begin(). %1 has k =
            // 0 and needs at least one argument, %9 has k = 8 and needs nine.
            if (k < args.size())
                out += *(args.begin() + static_cast<std::ptrdiff_t>(k));
            // Steps over the digit whether or not an argument was found; inside the if, a %2
            // without an argument would leave a stray 2 in the text.
            ++i;
        } else {
            // Any other character after the % makes the sign an ordinary one. i is not moved on
            // here, so the next pass handles that character itself: "5% off" keeps both the sign
            // and the blank.
            out += c;
        }
    }
    return out;
}

// Turns the table's mnemonic mark into the one that Qt and Windows use, where & stands before the
// underlined letter: "C~lose" becomes "C&lose". One character replaces another, so the length and
// every other position stay the same, including the backslash and t before a key hint. Only the
// first ~ is changed; later ones stay as they are, and a text without any comes back unchanged.
std::string AmpersandMnemonic(std::string_view text) {
    std::string out(text);
    if (const size_t mark = out.find('~'); mark != std::string::npos)
        out[mark] = '&';
    return out;
}

}  // namespace zemo
