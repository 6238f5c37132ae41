#include "windows/quotationcommands.h"

#include "commands/partlist.h"
#include "commands/partlistbuild.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "engine/refusal.h"
#include "output/cff.h"
#include "output/quoteexport.h"
#include "resources/quotationtexts.h"
#include "windows/program.h"

namespace zemo {

namespace {

constexpr size_t kMaxListBytes = size_t{4} << 20;

void Export(Program& program) {
    Session& session = program.session();
    FileDialogParams params;
    params.title = kExportDialogTitle;
    params.filterName = kCsvFileType;
    params.filterPattern = "*.csv";
    params.defaultExtension = "csv";
    params.pathMustExist = true;
    params.hideReadOnly = true;
    params.moreTypes = {{std::string(kJsonFileType), "*.json", "json"}};
    const std::optional<std::string> path = session.ui().FileDialog(params);
    if (path)
        session.ExportQuotation(*path, ExportFormatOf(*path));
}

// What a build left out, as the explanation window shows it.
std::vector<std::string> BuildReport(const BuildOutcome& outcome) {
    if (outcome.refusals.empty())
        return {std::string(kPartListBuiltAll)};
    std::vector<std::string> lines = {std::string(kPartListRefused)};
    for (const PartListRefusal& r : outcome.refusals) {
        lines.emplace_back();
        for (const std::string& why : r.why) lines.push_back(why);
        if (r.listed > 1)
            lines.push_back(std::to_string(r.notAdded) + " of " + std::to_string(r.listed) +
                            " not added");
    }
    return lines;
}

void ShowBuildReport(Program& program, const BuildOutcome& outcome) {
    program.windows().ShowText(
        {TextWindowKind::Explanation, std::string(kPartListCaption), BuildReport(outcome)});
}

void NewFromPartList(Program& program) {
    Session& session = program.session();
    if (!session.MayDiscard(kBeforePartList))
        return;
    FileDialogParams params;
    params.title = kPartListDialogTitle;
    params.filterName = kPartListFileType;
    params.filterPattern = "*.csv";
    params.moreTypes = {{std::string(kTextListFileType), "*.txt", "txt"}};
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
    if (!bytes)
        why = Utf8ToCp1252(ReadFailureText(failure, kMaxListBytes)).value_or("");
    else
        list = ParsePartList(std::string(bytes->begin(), bytes->end()), why);
    if (!list) {
        session.ui().MessageBox(kPartListCaption,
                                std::string(kPartListUnreadable) + "\n" + *path + ": " + why,
                                BoxButtons::Ok, BoxIcon::Exclamation);
        return;
    }
    PartListBuilder builder(session);
    const CatRecord system = builder.ListedSystem(*list);
    if (!system) {
        session.ui().MessageBox(kPartListCaption, kPartListNoSystem, BoxButtons::Ok,
                                BoxIcon::Exclamation);
        return;
    }
    const BuildOutcome outcome = builder.Build(*list, system);
    program.Settle();
    ShowBuildReport(program, outcome);
}

RowChoice FitTable(const std::vector<FitRow>& rows) {
    RowChoice t;
    t.caption = kFitCaption;
    t.hint = kFitHint;
    t.chooseButton = kFitChooseButton;
    t.headings = {std::string(kFitAnswerHeading),      std::string(kFitSystemHeading),
                  std::string(kFitDescriptionHeading), std::string(kFitTotalHeading),
                  std::string(kFitSlotsHeading),       std::string(kFitBaysHeading)};
    for (const FitRow& r : rows) {
        RowChoice::Row row;
        row.choosable = r.fits;
        if (r.fits)
            row.cells = {std::string(kFitYes),
                         r.system,
                         r.description,
                         r.totalText,
                         std::to_string(r.freeSlots),
                         std::to_string(r.freeBays)};
        else
            row.cells = {std::string(kFitWhy), r.system, r.description, "", "", ""};
        if (r.refusal)
            row.why = r.refusal->why;
        t.rows.push_back(std::move(row));
    }
    return t;
}

void WhichSystemsFit(Program& program) {
    Session& session = program.session();
    if (session.areas().curline < 1) {
        session.ui().Beep();
        return;
    }
    const PartList list = ConfigurationParts(session);
    // Every system is tried on the areas; the configuration comes back as it was.
    const Bytes image = SaveImage(session.areas());
    const std::vector<FitRow> rows = FitSystems(session, list);
    static_cast<void>(session.files().RestoreConfigImage(image));
    program.Settle();
    const int chosen = session.ui().ChooseRow(FitTable(rows));
    if (chosen < 0 || static_cast<size_t>(chosen) >= rows.size() ||
        !rows[static_cast<size_t>(chosen)].fits)
        return;
    if (!session.MayDiscard(kBeforeFit))
        return;
    PartListBuilder builder(session);
    const BuildOutcome outcome = builder.Build(
        list, builder.FindSystem(rows[static_cast<size_t>(chosen)].system), false, true);
    program.Settle();
    if (!outcome.refusals.empty())
        ShowBuildReport(program, outcome);
}

}  // namespace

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
