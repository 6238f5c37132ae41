#include "common/programtexts.h"

#include <algorithm>
#include <array>

namespace zemo {

namespace {

using P = ProgramText;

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
};

constexpr bool InNumberOrder() {
    for (size_t i = 1; i < std::size(kProgramTexts); ++i)
        if (kProgramTexts[i - 1].id >= kProgramTexts[i].id)
            return false;
    return true;
}
static_assert(InNumberOrder(), "program texts are listed once each, in number order");

}  // namespace

std::span<const ProgramTextInfo> ProgramTexts() {
    return kProgramTexts;
}

const ProgramTextInfo* FindProgramText(uint16_t number) {
    const auto it = std::lower_bound(
        std::begin(kProgramTexts), std::end(kProgramTexts), number,
        [](const ProgramTextInfo& row, uint16_t n) { return static_cast<uint16_t>(row.id) < n; });
    return it != std::end(kProgramTexts) && static_cast<uint16_t>(it->id) == number ? it : nullptr;
}

std::string_view EnglishText(ProgramText id) {
    const ProgramTextInfo* row = FindProgramText(static_cast<uint16_t>(id));
    return row ? row->english : std::string_view{};
}

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out += c;
            continue;
        }
        const char next = pattern[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '1' && next <= '9') {
            const size_t k = static_cast<size_t>(next - '1');
            if (k < args.size())
                out += *(args.begin() + static_cast<std::ptrdiff_t>(k));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string AmpersandMnemonic(std::string_view text) {
    std::string out(text);
    if (const size_t mark = out.find('~'); mark != std::string::npos)
        out[mark] = '&';
    return out;
}

}  // namespace zemo
