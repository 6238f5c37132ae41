/*
 * Builds configurations from a part list: RunBuildCommand makes one and saves it, RunFitCommand
 * tries the list on the base systems and prints a row for each result. Both go the same way:
 * ParseOptions, then ReadList, then a BatchProgram started with the options, so a wrong command
 * line or an unreadable list ends the command before the program is started. The session works
 * with Windows-1252 text, which is converted to UTF-8 for printing. A refused part is a result
 * told by status 1, while usage, reading and writing failures give 2.
 */
#include "cli/build_cmd.h"

#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "cli/batch.h"
#include "cli/help.h"
#include "commands/partlist.h"
#include "commands/partlistbuild.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "common/owninput.h"
#include "common/trim.h"
#include "output/cff.h"
#include "output/quoteexport.h"

namespace zemo {

namespace {

// The longest part list read.
constexpr size_t kMaxListBytes = size_t{4} << 20;

// Derives from BatchOptions so that WalkBatchArguments can put -C, -p and -d straight into the
// same object. Both commands use it, and the fields of the other command keep their defaults.
struct ListOptions : BatchOptions {
    std::string list;
    std::string output;  // build: -o FILE.CFF
    std::string system;  // build: --system PN
    bool json = false;   // fit: --json
};

int UsageError(std::ostream& err, std::string_view tool, const std::string& why) {
    err << "zemo: " << tool << ": " << why << "\n" << HelpUsage(tool);
    return 2;
}

// The command line of build or fit; nullopt after a usage error (or help) with `status` set.
std::optional<ListOptions> ParseOptions(std::string_view tool, int argc, char** argv,
                                        std::ostream& out, std::ostream& err, int& status) {
    const bool build = tool == "build";
    ListOptions o;
    const std::optional<int> ended = WalkBatchArguments(
        argc, argv, tool, out, err, o,
        [&o](const std::string& a, std::string& why) {
            // The list is overwritten even when a second one is given; that does no harm, because
            // the walk ends as soon as `why` is set.
            if (!o.list.empty())
                why = "more than one list given";
            o.list = a;
        },
        [&](const std::string& a, int& i, std::string& why) {
            // When the value is missing this returns false with `why` set, and the walk then
            // reports that reason rather than an unknown option.
            if (build && a == "-o")
                return TakeOptionValue(argc, argv, i, o.output, "-o needs a file name", why);
            if (build && a == "--system")
                return TakeOptionValue(argc, argv, i, o.system, "--system needs a part number",
                                       why);
            // Everything not known here is declined, so --json is an unknown option for build, as
            // -o and --system are for fit.
            if (build || a != "--json")
                return false;
            o.json = true;
            return true;
        });
    if (ended) {
        status = *ended;
        return std::nullopt;
    }
    // Set ahead for the two checks below, which return without a value, and put back to 0 once
    // both have passed.
    status = 2;
    if (o.list.empty()) {
        UsageError(err, tool, "no part list given");
        return std::nullopt;
    }
    if (build && o.output.empty()) {
        UsageError(err, tool, "-o FILE.CFF is needed");
        return std::nullopt;
    }
    status = 0;
    return o;
}

// The list file (or standard input for "-"), read and parsed; nullopt after the error.
std::optional<PartList> ReadList(const std::string& path, std::ostream& err,
                                 std::string_view tool) {
    ReadFailure failure = ReadFailure::None;
    std::optional<std::string> text;
    if (path == "-") {
        text = ReadWholeStream(std::cin, kMaxListBytes, &failure);
    } else if (std::optional<Bytes> bytes = ReadWholeFile(path, kMaxListBytes, &failure)) {
        text = std::string(bytes->begin(), bytes->end());
    }
    // Both ways of reading leave `text` empty on failure, with the cause in `failure`, so one
    // message serves the file and standard input.
    if (!text) {
        err << "zemo: " << tool << ": " << path << ": " << ReadFailureText(failure, kMaxListBytes)
            << "\n";
        return std::nullopt;
    }
    std::string why;
    std::optional<PartList> list = ParsePartList(*text, why);
    if (!list)
        err << "zemo: " << tool << ": " << path << ": " << why << "\n";
    return list;
}

// `line` without the text that `label` (a program text filled in with nothing) puts before its
// value, when it starts with it.
std::string WithoutLabel(const std::string& line, const std::string& label) {
    // rfind from position 0 can match only at the start of the line. With the label "rule: ",
    // "rule: one per bay" becomes "one per bay", and a line without the label is returned whole.
    return line.rfind(label, 0) == 0 ? line.substr(label.size()) : line;
}

void PrintRefusal(std::ostream& out, const PartListRefusal& r) {
    out << "refused: " << Cp1252ToUtf8(r.partNumber);
    // The count is given only for a part listed more than once: two refused out of five reads "(2
    // of 5 not added)".
    if (r.listed > 1)
        out << " (" << r.notAdded << " of " << r.listed << " not added)";
    out << "\n";
    for (const KindLine& line : r.why) out << "why: " << Cp1252ToUtf8(line.text) << "\n";
}

}  // namespace

int RunBuildCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::optional<ListOptions> o = ParseOptions("build", argc, argv, out, err, status);
    if (!o)
        return status;
    std::optional<std::string> target = Utf8ToCp1252(o->output);
    if (!target || !ApplyCffExtension(*target))
        return UsageError(err, "build", "-o names a configuration file: FILE.CFF");
    // Compared after ApplyCffExtension, because that is the name the file will be written under.
    // Standard input has no file to overwrite.
    if (o->list != "-" && WritesOntoInput(FileSystemPath(*target), o->list))
        return UsageError(err, "build", "the output " + o->output + " is the part list itself");
    const std::optional<PartList> list = ReadList(o->list, err, "build");
    if (!list)
        return 2;
    BatchProgram batch;
    if (batch.Start(*o, err, "zemo: build: ", HelpUsage("build")) != 0)
        return 2;
    Session& session = batch.session();
    PartListBuilder builder(session);
    const CatRecord system = o->system.empty() ? builder.ListedSystem(*list)
                                               : builder.FindSystem(*Utf8ToCp1252(o->system));
    if (!system) {
        err << "zemo: build: "
            << (o->system.empty() ? o->list + " names no base system (give one with --system PN)"
                                  : "the catalogue has no base system " + o->system)
            << "\n";
        return 2;
    }
    const BuildOutcome outcome = builder.Build(*list, system);
    batch.program().Settle();
    out << "system: " << Cp1252ToUtf8(PartName(EnglishWords(), system.PartNum(), system.Descr()))
        << "\n";
    // Refusals do not stop the command: the configuration is still saved with the parts that were
    // added, and the status at the end tells the difference.
    for (const PartListRefusal& r : outcome.refusals) PrintRefusal(out, r);
    const Bytes image = SaveImage(session.areas());
    int error = 0;
    if (image.empty() || !SaveFileAtomically(FileSystemPath(*target), image, &error)) {
        err << "zemo: build: " << o->output << ": cannot be written: " << std::strerror(error)
            << "\n";
        return 2;
    }
    out << "saved: " << Cp1252ToUtf8(*target) << ": " << session.areas().curline << " lines, total "
        << QuotationTotal(session.Quotation()) << "\n";
    // A full disk or closed pipe may show only when the buffer is flushed. The status is then 2
    // although the configuration file has already been written.
    out.flush();
    if (!out)
        return 2;
    return outcome.refusals.empty() ? 0 : 1;
}

int RunFitCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    int status = 0;
    std::optional<ListOptions> o = ParseOptions("fit", argc, argv, out, err, status);
    if (!o)
        return status;
    const std::optional<PartList> list = ReadList(o->list, err, "fit");
    if (!list)
        return 2;
    BatchProgram batch;
    if (batch.Start(*o, err, "zemo: fit: ", HelpUsage("fit")) != 0)
        return 2;
    const std::vector<FitRow> rows = FitSystems(batch.session(), *list);
    bool any = false;
    if (o->json) {
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const FitRow& r : rows) {
            nlohmann::ordered_json j;
            // The conversion matters here beyond the looks of the output: the JSON library's dump
            // throws on a string that is not valid UTF-8.
            j["system"] = Cp1252ToUtf8(r.system);
            j["description"] = Cp1252ToUtf8(r.description);
            j["fits"] = r.fits;
            // The keys depend on the outcome: the total and free places appear only for a system
            // that fits, `refused` and `why` only when a refusal was recorded. Whoever reads the
            // output must look at `fits` first.
            if (r.fits) {
                j["total"] = QuotationNumber(r.totalNumber);
                j["free_slots"] = r.freeSlots;
                j["free_bays"] = r.freeBays;
            } else if (r.refusal) {
                j["refused"] = Cp1252ToUtf8(r.refusal->partNumber);
                nlohmann::ordered_json why = nlohmann::ordered_json::array();
                for (const KindLine& line : r.refusal->why) why.push_back(Cp1252ToUtf8(line.text));
                j["why"] = std::move(why);
            }
            any = any || r.fits;
            all.push_back(std::move(j));
        }
        out << all.dump(2) << "\n";
    } else {
        // The rule of a refusal without its label ("rule: "), as the catalogue writes the label.
        const std::string ruleLabel = batch.session().texts().Say(ProgramText::WhyRule, {""});
        for (const FitRow& r : rows) {
            std::ostringstream line;
            std::string sys = Cp1252ToUtf8(r.system);
            // Pads to eight but never cuts: a part number of five characters gets three spaces,
            // one of ten stays whole and pushes its row to the right.
            sys.resize(std::max<size_t>(sys.size(), 8), ' ');
            std::string descr = Cp1252ToUtf8(r.description);
            if (r.fits) {
                any = true;
                char cells[96];
                // The endings ", " and "s," are both two characters wide, so " 1 free slot, " and
                // " 3 free slots," take the same room and the bays stay in their column.
                std::snprintf(cells, sizeof cells, "%14s  %2d free slot%s %2d free bay%s",
                              Cp1252ToUtf8(r.totalText).c_str(), r.freeSlots,
                              r.freeSlots == 1 ? ", " : "s,", r.freeBays,
                              r.freeBays == 1 ? "" : "s");
                descr.resize(std::max<size_t>(descr.size(), 30), ' ');
                line << "fits     " << sys << " " << descr << " " << cells;
            } else {
                // "no" is padded to the nine characters of the "fits" lead, which keeps the part
                // numbers in one column. The description is not padded, as the reason follows it
                // directly.
                line << "no       " << sys << " " << descr;
                if (r.refusal) {
                    line << ": " << Cp1252ToUtf8(r.refusal->partNumber);
                    // Only the lines of kind Rule are added, to keep a row on one line; the JSON
                    // output carries the whole explanation.
                    for (const KindLine& w : r.refusal->why)
                        if (w.kind == LineKind::Rule)
                            line << ": " << Cp1252ToUtf8(WithoutLabel(w.text, ruleLabel));
                }
            }
            // A refused row with no description and no recorded refusal would otherwise end in the
            // padding of its part number.
            std::string text = line.str();
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out << text << "\n";
        }
    }
    out.flush();
    if (!out)
        return 2;
    return any ? 0 : 1;
}

}  // namespace zemo
