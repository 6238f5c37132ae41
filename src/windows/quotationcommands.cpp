/*
 * Carries out three commands on the session's configuration: writing the quotation to a file,
 * building a configuration from a part list file, and finding which systems could hold the current
 * parts. RunQuotationCommand picks the handler by command number, and each handler reaches
 * session, dialogs and windows through the Program it is given. Both building commands go through
 * a PartListBuilder, ask MayDiscard before they replace the configuration, and call Settle before
 * a report opens, so that the windows behind it already show the new state.
 */
#include "windows/quotationcommands.h"

#include "commands/partlist.h"
#include "commands/partlistbuild.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "common/programtexts.h"
#include "engine/refusal.h"
#include "output/cff.h"
#include "output/quoteexport.h"
#include "resources/menu.h"
#include "windows/program.h"

namespace zemo {

namespace {

// The most that is read of a part list file: 4 shifted left by 20 bits, 4,194,304 bytes. The same
// value goes into the failure text, so the limit reported is the limit applied.
constexpr size_t kMaxListBytes = size_t{4} << 20;

std::string Text(Session& session, ProgramText id) {
    return session.texts().Program(id);
}

// The export format follows from the path that comes back, not from the filter picked in the
// dialog. A cancelled dialog yields no path and nothing is written.
void Export(Program& program) {
    Session& session = program.session();
    FileDialogParams params;
    params.title = Text(session, ProgramText::ExportTitle);
    params.filterName = Text(session, ProgramText::CsvFilter);
    params.filterPattern = "*.csv";
    params.defaultExtension = "csv";
    params.pathMustExist = true;
    params.hideReadOnly = true;
    params.moreTypes = {{Text(session, ProgramText::JsonFilter), "*.json", "json"}};
    const std::optional<std::string> path = session.ui().FileDialog(params);
    if (path)
        session.ExportQuotation(*path, ExportFormatOf(*path));
}

// What a build left out, as the explanation window shows it.
std::vector<std::string> BuildReport(Session& session, const BuildOutcome& outcome) {
    if (outcome.refusals.empty())
        return {Text(session, ProgramText::PartListBuiltAll)};
    std::vector<std::string> lines = {Text(session, ProgramText::PartListRefused)};
    for (const PartListRefusal& r : outcome.refusals) {
        lines.emplace_back();
        for (const KindLine& why : r.why) lines.push_back(why.text);
        // The count line appears only for a part listed more than once: with 5 listed and 2 not
        // added it is filled with 2 and 5, while for a single piece the reasons alone say enough.
        if (r.listed > 1)
            lines.push_back(FillIn(Text(session, ProgramText::PartListNotAdded),
                                   {std::to_string(r.notAdded), std::to_string(r.listed)}));
    }
    return lines;
}

void ShowBuildReport(Program& program, const BuildOutcome& outcome) {
    Session& session = program.session();
    program.windows().ShowText({TextWindowKind::Explanation,
                                Text(session, ProgramText::PartListTitle),
                                BuildReport(session, outcome)});
}

// Every early return comes before Build, so a refused discard, a cancelled dialog, an unreadable
// file or a list naming no system leaves this function without building anything.
void NewFromPartList(Program& program) {
    Session& session = program.session();
    if (!session.MayDiscard(ProgramText::UnsavedPartList))
        return;
    FileDialogParams params;
    params.title = Text(session, ProgramText::PartListTitle);
    params.filterName = Text(session, ProgramText::CsvFilter);
    params.filterPattern = "*.csv";
    params.moreTypes = {{Text(session, ProgramText::TextListFilter), "*.txt", "txt"}};
    params.pathMustExist = true;
    params.hideReadOnly = true;
    const std::optional<std::string> path = session.ui().FileDialog(params);
    if (!path)
        return;
    ReadFailure failure = ReadFailure::None;
    const std::optional<Bytes> bytes =
        ReadWholeFile(FileSystemPath(*path), kMaxListBytes, &failure);
    std::string why;
    std::optional<PartList> list;
    // Either branch leaves its reason in `why` for the one box below. The read failure text is
    // converted from UTF-8 to code page 1252; if that fails, the box appears with an empty reason.
    if (!bytes)
        why = Utf8ToCp1252(ReadFailureText(failure, kMaxListBytes)).value_or("");
    else
        list = ParsePartList(std::string(bytes->begin(), bytes->end()), why);
    if (!list) {
        session.ui().MessageBox(
            Text(session, ProgramText::PartListTitle),
            FillIn(Text(session, ProgramText::PartListUnreadable), {*path, why}), BoxButtons::Ok,
            BoxIcon::Exclamation);
        return;
    }
    PartListBuilder builder(session);
    const CatRecord system = builder.ListedSystem(*list);
    if (!system) {
        session.ui().MessageBox(Text(session, ProgramText::PartListTitle),
                                Text(session, ProgramText::PartListNoSystem), BoxButtons::Ok,
                                BoxIcon::Exclamation);
        return;
    }
    const BuildOutcome outcome = builder.Build(*list, system);
    program.Settle();
    ShowBuildReport(program, outcome);
}

// Makes one table row per FitRow, in the same order, because the caller uses the index of the
// chosen row directly as an index into `rows`.
RowChoice FitTable(Session& session, const std::vector<FitRow>& rows) {
    RowChoice t;
    t.caption = Text(session, ProgramText::FitCaption);
    t.hint = Text(session, ProgramText::FitHint);
    t.chooseButton = AmpersandMnemonic(Text(session, ProgramText::FitChoose));
    t.closeButton = AmpersandMnemonic(Text(session, ProgramText::TextWindowClose));
    for (ProgramText heading : {ProgramText::FitAnswerHeading, ProgramText::FitSystemHeading,
                                ProgramText::FitDescriptionHeading, ProgramText::FitTotalHeading,
                                ProgramText::FitSlotsHeading, ProgramText::FitBaysHeading})
        t.headings.push_back(Text(session, heading));
    const std::string yes = Text(session, ProgramText::FitYes);
    const std::string no = Text(session, ProgramText::FitWhy);
    for (const FitRow& r : rows) {
        RowChoice::Row row;
        row.choosable = r.fits;
        // A system that does not fit still gets six cells, the last three empty, to match the six
        // headings.
        if (r.fits)
            row.cells = {yes,
                         r.system,
                         r.description,
                         r.totalText,
                         std::to_string(r.freeSlots),
                         std::to_string(r.freeBays)};
        else
            row.cells = {no, r.system, r.description, "", "", ""};
        if (r.refusal)
            row.why = LineTexts(r.refusal->why);
        t.rows.push_back(std::move(row));
    }
    return t;
}

void WhichSystemsFit(Program& program) {
    Session& session = program.session();
    // With no configuration lines there is nothing to fit, so the command only beeps.
    if (session.areas().curline < 1) {
        session.ui().Beep();
        return;
    }
    // Taken before the trials change the areas; the build at the end uses this same list.
    const PartList list = ConfigurationParts(session);
    // Every system is tried on the areas; the configuration comes back as it was.
    const Bytes image = SaveImage(session.areas());
    // Trying systems can bring refusals, which would otherwise beep during the search.
    program.SetBeepsMuted(true);
    const std::vector<FitRow> rows = FitSystems(session, list);
    program.SetBeepsMuted(false);
    static_cast<void>(session.files().RestoreConfigImage(image));
    program.Settle();
    const int chosen = session.ui().ChooseRow(FitTable(session, rows));
    // The range is tested before `rows` is indexed: with three rows only 0 to 2 pass, and a
    // negative result ends the command. A row that does not fit is turned down here too, whatever
    // the dialog returned.
    if (chosen < 0 || static_cast<size_t>(chosen) >= rows.size() ||
        !rows[static_cast<size_t>(chosen)].fits)
        return;
    // Asked only once a fitting system is chosen, so looking at the table and closing it raises no
    // question.
    if (!session.MayDiscard(ProgramText::UnsavedFit))
        return;
    PartListBuilder builder(session);
    const BuildOutcome outcome = builder.Build(
        list, builder.FindSystem(rows[static_cast<size_t>(chosen)].system), false, true);
    program.Settle();
    // Unlike the part list command, a build without refusals ends without a report.
    if (!outcome.refusals.empty())
        ShowBuildReport(program, outcome);
}

}  // namespace

// Returns false for a command that is not one of these three, without settling, so the caller can
// tell it was not handled. A handled command returns true even when the user cancelled it.
bool RunQuotationCommand(Program& program, int command) {
    switch (command) {
        case kExportCommand:
            Export(program);
            break;
        case kNewFromPartListCommand:
            NewFromPartList(program);
            break;
        case kWhichSystemsFitCommand:
            WhichSystemsFit(program);
            break;
        default:
            return false;
    }
    program.Settle();
    return true;
}

}  // namespace zemo
