#include "cli/reprice_cmd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/help.h"
#include "cli/run.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "common/owninput.h"
#include "common/trim.h"
#include "engine/cfgcheck.h"
#include "output/cff.h"
#include "output/reprice.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "pricing/numscan.h"
#include "pricing/startupwhy.h"
#include "windows/program.h"

namespace zemo {

namespace {

constexpr char kTool[] = "zemo: reprice: ";

struct RepriceOptions : BatchOptions {
    std::string outputDirectory;  // -o; empty: nothing is written
    std::vector<std::string> files;
};

// What is left of a progress bar on a terminal: one line, redrawn in place, gone at the end.
class ProgressBar {
  public:
    // A run over a single file draws no bar, even on a terminal.
    ProgressBar(std::ostream& err, bool shown, size_t total)
        : err_(err), shown_(shown && total > 1), total_(total) {}
    ~ProgressBar() { Clear(); }

    void Show(size_t done) {
        if (!shown_)
            return;
        constexpr size_t kWidth = 30;
        // Integer division rounds down: 3 of 8 files fill 3 * 30 / 8 = 11 of the 30 cells, and the
        // bar is full only when all files are done.
        const size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
        std::string line = "\rreprice [" + std::string(filled, '#') +
                           std::string(kWidth - filled, ' ') + "] " + std::to_string(done) + "/" +
                           std::to_string(total_);
        err_ << line << std::flush;
        // The size includes the leading carriage return, so Clear blanks one column more than the
        // text takes. Redrawing needs no blanking, because `done` only grows and a line is
        // therefore never shorter than the one before it.
        drawn_ = line.size();
    }
    // Before any other line goes to the terminal.
    void Clear() {
        // With nothing drawn there is nothing to wipe, so a repeated call, such as the
        // destructor's after Run has cleared the bar, writes nothing.
        if (!drawn_)
            return;
        err_ << "\r" << std::string(drawn_, ' ') << "\r" << std::flush;
        drawn_ = 0;
    }

  private:
    std::ostream& err_;
    bool shown_;
    size_t total_;
    size_t drawn_ = 0;
};

std::string_view Usage() {
    return HelpUsage("reprice");
}

int UsageError(std::ostream& err, const std::string& why) {
    err << kTool << why << "\n" << Usage();
    return 2;
}

// Parses the command line; nullopt after a usage error (or help) with `status` set.
std::optional<RepriceOptions> ParseOptions(int argc, char** argv, std::ostream& out,
                                           std::ostream& err, int& status) {
    RepriceOptions o;
    const std::optional<int> ended = WalkBatchArguments(
        argc, argv, "reprice", out, err, o,
        [&o](const std::string& a, std::string&) { o.files.push_back(a); },
        [&](const std::string& a, int& i, std::string& why) {
            return a == "-o" &&
                   TakeOptionValue(argc, argv, i, o.outputDirectory, "-o needs a directory", why);
        });
    if (ended) {
        status = *ended;
        return std::nullopt;
    }
    status = 2;
    if (o.files.empty()) {
        UsageError(err, "no configuration file given");
        return std::nullopt;
    }
    status = 0;
    return o;
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// One run over the files, with the program started once.
class Repricer {
  public:
    Repricer(const RepriceOptions& o, std::ostream& out, std::ostream& err, bool terminal)
        : o_(o), out_(out), err_(err), terminal_(terminal), program_(batch_.program()) {}

    int Run() {
        if (int rc = Start(); rc != 0)
            return rc;
        Session& session = program_.session();
        // The option as the price list window's title names it (with its discounts).
        const std::string_view title = session.pricing().type();
        out_ << "pricing: option " << session.PriceType() << ": "
             << Cp1252ToUtf8(TrimBlanks(title.substr(0, title.find('\0'))))
             << (o_.pricingOption < 0 ? ", as at start-up (a saved configuration does not "
                                        "record its pricing option; -p K chooses one)"
                                      : "")
             << "\n";
        if (!o_.outputDirectory.empty() && !MakeOutputDirectory())
            return 2;

        FindClashes();
        ProgressBar bar(err_, terminal_, o_.files.size());
        size_t done = 0;
        for (const std::string& file : o_.files) {
            bar.Show(done);
            Outcome outcome = One(file, bar);
            ++counts_[static_cast<int>(outcome)];
            bar.Show(++done);
        }
        bar.Clear();
        out_ << o_.files.size() << (o_.files.size() == 1 ? " file: " : " files: ") << counts_[1]
             << " changed, " << counts_[0] << " unchanged, " << counts_[2]
             << (counts_[2] == 1 ? " error\n" : " errors\n");
        out_.flush();
        if (!out_) {
            OutputFailed(err_, 0);  // a full disk or a closed pipe: an error, like the others
            return 2;
        }
        return counts_[2] > 0 ? 2 : counts_[1] > 0 ? 1 : 0;
    }

  private:
    // The values are indexes into `counts_`, and Run reads its slots by number for the summary and
    // the exit status. A new outcome needs a larger array as well.
    enum class Outcome { Unchanged = 0, Changed = 1, Error = 2 };

    int Start() { return batch_.Start(o_, err_, kTool, Usage()); }

    bool MakeOutputDirectory() {
        std::error_code ec;
        // A folder that exists already is not an error for create_directories. The is_directory
        // test settles the cases where no error code was set.
        std::filesystem::create_directories(o_.outputDirectory, ec);
        if (ec || !std::filesystem::is_directory(o_.outputDirectory)) {
            err_ << kTool << o_.outputDirectory << ": cannot be made a folder"
                 << (ec ? " (" + ec.message() + ")" : std::string()) << "\n";
            return false;
        }
        return true;
    }

    // Only the last path component is kept: `a/x.cff` and `b/x.cff` both lead to `x.cff` in the
    // output folder, which is why FindClashes is needed.
    std::string Target(const std::string& file) const {
        return (std::filesystem::path(o_.outputDirectory) / BaseName(file)).string();
    }

    // The same file however it is named (a file that is not there yet: its folder's path).
    static std::string SamePath(const std::string& path) {
        // When a path cannot be resolved, the text as given is used instead, so such paths are
        // compared by spelling alone.
        std::error_code ec;
        const std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
        return ec ? path : p.string();
    }

    // Whether the copy of `file` goes over the file itself, as -o with the file's own folder
    // asks: the same name in the same folder (however the folder is named).
    bool SavedInPlace(const std::string& file) const {
        const auto folder = [](const std::string& path) {
            const std::filesystem::path parent = std::filesystem::path(path).parent_path();
            return parent.empty() ? std::string(".") : parent.string();
        };
        return WritesOntoInput(folder(Target(file)), folder(file));
    }

    // With -o, the files whose saved copy would go over what another file of the run saves or
    // over an input of the run: two files of the same name, or a copy that reaches a file given
    // (another one, or the file itself through a link) under another name. They are found before
    // anything is saved, so that no file is lost.
    void FindClashes() {
        if (o_.outputDirectory.empty())
            return;
        std::map<std::string, std::string> targets;  // the same path -> the file saved there
        for (const std::string& file : o_.files) {
            const std::string target = SamePath(Target(file));
            if (const auto taken = targets.find(target); taken != targets.end()) {
                if (taken->second != file)
                    clashes_[file] = "its copy " + Target(file) + " is saved from " +
                                     taken->second + " of this run";
            } else if (const std::string why = InputReplaced(file); !why.empty()) {
                clashes_[file] = why;
            } else {
                targets.emplace(target, file);
            }
        }
    }

    // Why the copy of `file` would replace a file given, other than the file in place; empty
    // when it replaces none.
    std::string InputReplaced(const std::string& file) const {
        if (SavedInPlace(file))
            return "";
        for (const std::string& input : o_.files) {
            if (!WritesOntoInput(Target(file), input))
                continue;
            return WritesOntoInput(input, file)
                       ? "its copy " + Target(file) + " is the file itself"
                       : "its copy would replace " + input + ", another file of this run";
        }
        return "";
    }

    // The reason goes to both streams, so the report is complete when it is redirected and the
    // error stream still tells of it. Returning the outcome lets One report and leave in a single
    // statement.
    Outcome Error(const std::string& file, const std::string& why, ProgressBar& bar) {
        out_ << file << ": error: " << why << "\n";
        bar.Clear();
        err_ << kTool << file << ": " << why << "\n";
        return Outcome::Error;
    }

    Outcome One(const std::string& file, ProgressBar& bar) {
        ReadFailure why = ReadFailure::None;
        const std::optional<Bytes> image = ReadFilePrefix(file, kCffMaxBytes, &why);
        if (!image)
            return Error(file, ReadFailureText(why, kCffMaxBytes), bar);
        if (!saved_.allocated() && !saved_.Allocate())
            return Error(file, "no memory to load it", bar);
        if (int refusal = DecodeConfig(*image, saved_); refusal != 0)
            return Error(file, LoadFailureText(refusal), bar);

        std::string target;
        if (!o_.outputDirectory.empty()) {
            target = Target(file);
            if (const auto clash = clashes_.find(file); clash != clashes_.end())
                return Error(file, "not done: " + clash->second, bar);
        }

        Session& session = program_.session();
        if (session.files().LoadConfigImage(*image) != 0)
            return Error(file, LoadFailureText(cffmsg::kDamaged), bar);
        std::vector<float> units(static_cast<size_t>(std::max(session.areas().curline, 0)));
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = session.pricing().LinePrice(static_cast<int>(i));
        const PriceComparison prices =
            ComparePrices(saved_, session.areas(), session.TotPrice(),
                          session.pricing().ActiveDesc().Decimals(), &units);
        const std::vector<ReportFinding> findings = CatalogueFindings(session);
        for (const std::string& line : RepriceText(file, prices, findings)) out_ << line << "\n";

        if (!target.empty()) {
            WorkAreas& areas = session.areas();
            FillSaveFields(areas);
            const Bytes saved = EncodeConfig(areas);
            int error = 0;
            if (saved.empty() || !SaveFileAtomically(target, saved, &error))
                return Error(file, "cannot be written to " + target + ": " + std::strerror(error),
                             bar);
        }
        return prices.changes.empty() && findings.empty() ? Outcome::Unchanged : Outcome::Changed;
    }

    // The rules of the current catalogue that the loaded configuration no longer keeps.
    std::vector<ReportFinding> CatalogueFindings(Session& session) {
        // Cannot be built in the constructor, because the session's catalogue is read by Start.
        if (!check_)
            check_ = std::make_unique<ConfigurationCheck>(session.catalogue());
        std::vector<ReportFinding> out;
        for (const CatalogueFinding& f : check_->Check(session.parts(), session.cfg()))
            out.push_back({f.kind, f.line, f.text, f.details});
        return out;
    }

    const RepriceOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    bool terminal_;
    BatchProgram batch_;
    Program& program_;
    WorkAreas saved_;
    std::unique_ptr<ConfigurationCheck> check_;   // the catalogue indexed once for every file
    std::map<std::string, std::string> clashes_;  // file as given -> why it is not done
    int counts_[3] = {0, 0, 0};
};

}  // namespace

int RunRepriceCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                      bool stderrIsTerminal) {
    int status = 0;
    const std::optional<RepriceOptions> options = ParseOptions(argc, argv, out, err, status);
    // The reason has been printed by now, and `status` tells help (0) from a usage error (2).
    if (!options)
        return status;
    Repricer repricer(*options, out, err, stderrIsTerminal);
    return repricer.Run();
}

}  // namespace zemo
