#include "cli/catalogue_cmd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cataloguetest.h"
#include "cli/help.h"
#include "common/atomicfile.h"
#include "common/owninput.h"
#include "publisher/check.h"
#include "publisher/dump.h"
#include "publisher/source.h"
#include "publisher/starter.h"
#include "refdata/catalogue.h"

namespace zemo {
namespace {

int PrintHelp(std::string_view topic, std::ostream& out, std::ostream& err) {
    return PrintHelpText(HelpSummary(topic), out, err);
}

// The usage lines of every tool: the first lines of the catalogue summary.
std::string_view Usage() {
    return HelpUsage("catalogue");
}

struct Args {
    std::string input;     // "-" for standard input
    std::string output;    // "-" for standard output
    std::string language;  // compile: the texts of another language laid over the source
};

// One input and an optional "-o FILE"; "--" ends the options. False (with the reason on err)
// otherwise; true with `help` set for --help.
bool ParseArgs(int argc, char** argv, bool needOutput, bool allowOutput, Args& args, bool& help,
               std::ostream& err) {
    const std::string tool = argv[2];
    bool optionsEnded = false;
    bool haveOutput = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool option = !optionsEnded && a.size() > 1 && a[0] == '-';
        if (option && a == "--") {
            optionsEnded = true;
        } else if (option && IsHelpOption(a)) {
            help = true;
            return true;
        } else if (option && a == "-o" && allowOutput && i + 1 < argc && !haveOutput) {
            args.output = argv[++i];
            haveOutput = true;
        } else if (option && a == "--language" && tool == "compile" && i + 1 < argc &&
                   args.language.empty()) {
            args.language = argv[++i];
        } else if (option && a == "--language" && tool == "compile") {
            err << "zemo: catalogue compile: "
                << (args.language.empty() ? "--language needs a file name"
                                          : "--language given twice")
                << "\n"
                << Usage();
            return false;
        } else if (option && a == "-o" && allowOutput) {
            err << "zemo: catalogue " << tool << ": "
                << (haveOutput ? "-o given twice" : "-o needs a file name") << "\n"
                << Usage();
            return false;
        } else if (option) {
            err << "zemo: catalogue " << tool << ": unknown option '" << a << "'\n" << Usage();
            return false;
        } else if (args.input.empty()) {
            args.input = a;
        } else {
            err << "zemo: catalogue " << tool << ": more than one input file\n" << Usage();
            return false;
        }
    }
    if (args.input.empty() || (needOutput && !haveOutput)) {
        err << "zemo: catalogue " << tool << " needs "
            << (args.input.empty() ? "an input file" : "-o FILE") << "\n"
            << Usage();
        return false;
    }
    return true;
}

// The largest catalogue source read: many times the source of the largest file the format
// can hold.
constexpr size_t kMaxSourceBytes = size_t{64} << 20;
// The largest systems configuration file: its header and thirty pools and thirty text blocks of
// at most 65,535 bytes each.
constexpr size_t kMaxCatalogueBytes = kCfgPrefBytes + size_t{2} * kBlockSlots * 0xFFFF;

// The whole input, at most `limit` bytes of it: the file (a plain file only), or standard input
// for "-".
std::optional<Bytes> ReadInput(const std::string& path, size_t limit, std::istream& in,
                               std::ostream& err) {
    ReadFailure why = ReadFailure::None;
    std::optional<Bytes> bytes;
    if (path == "-") {
        if (std::optional<std::string> text = ReadWholeStream(in, limit, &why))
            bytes = Bytes(text->begin(), text->end());
    } else {
        bytes = ReadWholeFile(path, limit, &why);
    }
    if (!bytes)
        err << "zemo: " << (path == "-" ? "<stdin>" : path) << ": " << ReadFailureText(why, limit)
            << "\n";
    return bytes;
}

// What the tools write on standard output must arrive: a full disk or a closed pipe is a
// failure, not a success with nothing written.
int Finished(int status, std::ostream& out, std::ostream& err) {
    out.flush();
    if (out)
        return status;
    const int reason = errno;
    err << "zemo: standard output cannot be written";
    if (reason != 0)
        err << " (" << std::strerror(reason) << ")";
    err << "\n";
    return 2;
}

// The file written whole or not at all, or the bytes on standard output for "-".
bool WriteOutput(const std::string& path, ByteSpan bytes, std::ostream& out, std::ostream& err) {
    if (path == "-") {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Finished(0, out, err) == 0;
    }
    int error = 0;
    if (SaveFileAtomically(path, bytes, &error))
        return true;
    err << "zemo: " << path << ": cannot be written (" << std::strerror(error) << ")\n";
    return false;
}

// Whether writing `output` would replace `input` (the same file under any of its names).
bool SameFile(const std::string& input, const std::string& output) {
    return input != "-" && output != "-" && WritesOntoInput(output, input);
}

// The tool's arguments; nullopt when the tool ends here, with `rc` its exit status (2 after a
// usage error, 0 after printing its help).
std::optional<Args> ToolArgs(int argc, char** argv, bool needOutput, bool allowOutput,
                             std::ostream& out, std::ostream& err, int& rc) {
    Args args;
    bool help = false;
    if (!ParseArgs(argc, argv, needOutput, allowOutput, args, help, err)) {
        rc = 2;
        return std::nullopt;
    }
    if (help) {
        rc = PrintHelp("catalogue " + std::string(argv[2]), out, err);
        return std::nullopt;
    }
    return args;
}

// The name of the input in messages.
std::string InputName(const Args& args) {
    return args.input == "-" ? "<stdin>" : args.input;
}

// Diagnostics of a source, one a line: "BEFORE NAME:LINE: AFTER WHY" (NAME alone when the
// diagnostic has no line; the language file's name for its own). Compile puts the kind after the
// place, as compilers do; check puts it first, as its findings of a compiled file read.
void PrintDiagnostics(std::ostream& to, const std::string& name,
                      const std::vector<SourceDiagnostic>& list, std::string_view before,
                      std::string_view after, const std::string& languageName = {}) {
    for (const SourceDiagnostic& d : list) {
        to << before << (d.inLanguage ? languageName : name);
        if (d.line > 0)
            to << ":" << d.line;
        to << ": " << after << d.message << "\n";
    }
}

// The last line of a check: "NAME: 1 error, 2 warnings".
void PrintCounts(std::ostream& to, const std::string& name, size_t errors, size_t warnings) {
    to << name << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
       << (warnings == 1 ? " warning\n" : " warnings\n");
}

int Compile(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    int rc = 0;
    const std::optional<Args> parsed = ToolArgs(argc, argv, true, true, out, err, rc);
    if (!parsed)
        return rc;
    const Args& args = *parsed;
    if (SameFile(args.input, args.output)) {
        err << "zemo: catalogue compile: the output " << args.output << " is the source itself\n";
        return 2;
    }
    std::optional<Bytes> source = ReadInput(args.input, kMaxSourceBytes, in, err);
    if (!source)
        return 2;
    std::optional<Bytes> language;
    if (!args.language.empty() && !(language = ReadInput(args.language, kMaxSourceBytes, in, err)))
        return 2;
    Bytes file;
    std::vector<SourceDiagnostic> errors, warnings;
    std::string_view text(reinterpret_cast<const char*>(source->data()), source->size());
    const std::string_view languageText =
        language
            ? std::string_view(reinterpret_cast<const char*>(language->data()), language->size())
            : std::string_view();
    const bool compiled = CompileCheckedCatalogue(text, file, errors, warnings, languageText);
    PrintDiagnostics(err, InputName(args), errors, "", "", args.language);
    PrintDiagnostics(err, InputName(args), warnings, "", "warning: ", args.language);
    if (!compiled)
        return 2;
    return WriteOutput(args.output, file, out, err) ? 0 : 2;
}

int Dump(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    int rc = 0;
    const std::optional<Args> parsed = ToolArgs(argc, argv, false, true, out, err, rc);
    if (!parsed)
        return rc;
    const Args& args = *parsed;
    if (SameFile(args.input, args.output)) {
        err << "zemo: catalogue dump: the output " << args.output << " is the catalogue itself\n";
        return 2;
    }
    std::optional<Bytes> file = ReadInput(args.input, kMaxCatalogueBytes, in, err);
    if (!file)
        return 2;
    std::string source, why;
    if (!DumpCatalogue(*file, source, why)) {
        err << InputName(args) << ": " << why << "\n";
        return 2;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(source.data());
    return WriteOutput(args.output.empty() ? "-" : args.output, ByteSpan(data, source.size()), out,
                       err)
               ? 0
               : 2;
}

// A catalogue source rather than a systems configuration file: named .yaml or .yml, and not
// starting with the version of a configuration file.
bool IsSource(const std::string& name, const Bytes& bytes) {
    const auto ends = [&](std::string_view suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const bool cfg = bytes.size() >= 5 && std::memcmp(bytes.data(), "V7.02", 5) == 0;
    return !cfg && (ends(".yaml") || ends(".yml"));
}

// The check of a source: it is compiled in memory, and every finding is named at the line of
// the record it concerns.
int CheckSource(const Args& args, const Bytes& source, std::ostream& out, std::ostream& err) {
    Bytes file;
    std::vector<SourceDiagnostic> errors, warnings;
    const std::string_view text(reinterpret_cast<const char*>(source.data()), source.size());
    // The findings say everything: a source that does not compile has errors among them.
    static_cast<void>(CompileCheckedCatalogue(text, file, errors, warnings));
    PrintDiagnostics(out, InputName(args), errors, "error: ", "");
    PrintDiagnostics(out, InputName(args), warnings, "warning: ", "");
    PrintCounts(out, InputName(args), errors.size(), warnings.size());
    return Finished(!errors.empty() ? 2 : (!warnings.empty() ? 1 : 0), out, err);
}

// Findings on out, one a line ("error: WHERE: WHY"), then a count.
int Check(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
    int rc = 0;
    const std::optional<Args> parsed = ToolArgs(argc, argv, false, false, out, err, rc);
    if (!parsed)
        return rc;
    const Args& args = *parsed;
    std::optional<Bytes> file = ReadInput(args.input, kMaxCatalogueBytes, in, err);
    if (!file)
        return 2;
    if (IsSource(args.input, *file))
        return CheckSource(args, *file, out, err);
    CheckReport report = CheckCatalogue(*file);
    for (const CheckFinding& f : report.findings) {
        out << (f.severity == CheckFinding::Severity::Error ? "error: " : "warning: ") << f.where
            << ": " << f.message << "\n";
    }
    PrintCounts(out, InputName(args), static_cast<size_t>(report.errors()),
                static_cast<size_t>(report.warnings()));
    return Finished(report.ExitStatus(), out, err);
}

// Runs the catalogue tests of a folder: `test DIR [-C DATA] [--update] [-j N]`.
int Test(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CatalogueTestOptions options;
    bool optionsEnded = false;
    const auto usage = [&](const std::string& why) {
        err << "zemo: catalogue test: " << why << "\n" << Usage();
        return 2;
    };
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool option = !optionsEnded && a.size() > 1 && a[0] == '-';
        if (option && a == "--") {
            optionsEnded = true;
        } else if (option && IsHelpOption(a)) {
            return PrintHelp("catalogue test", out, err);
        } else if (option && a == "--update") {
            options.update = true;
        } else if (option && a == "-C") {
            if (i + 1 >= argc || !options.data.empty())
                return usage(options.data.empty() ? "-C needs a directory" : "-C given twice");
            options.data = argv[++i];
        } else if (option && a == "-j") {
            constexpr int kMostJobs = 256;
            const char* n = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            const long jobs = std::strtol(n, &end, 10);
            if (*n == 0 || *end != 0 || jobs < 1 || jobs > kMostJobs)
                return usage("-j takes a number of runs at a time, 1 to " +
                             std::to_string(kMostJobs));
            options.jobs = static_cast<int>(jobs);
        } else if (option) {
            return usage("unknown option '" + a + "'");
        } else if (options.directory.empty()) {
            options.directory = a;
        } else {
            return usage("more than one folder of tests");
        }
    }
    if (options.directory.empty())
        return usage("needs the folder of its scripts");
    return RunCatalogueTests(options, out, err);
}

// Writes the starter into a new folder, then the commands that compile it and quote from it.
int Init(int argc, char** argv, std::ostream& out, std::ostream& err) {
    int rc = 0;
    const std::optional<Args> parsed = ToolArgs(argc, argv, false, false, out, err, rc);
    if (!parsed)
        return rc;
    const Args& args = *parsed;
    std::vector<std::string> written;
    std::string why;
    if (!WriteStarter(args.input, written, why)) {
        err << "zemo: catalogue init: " << why << "\n";
        return 2;
    }
    for (const std::string& path : written) out << "wrote " << path << "\n";
    out << "next: cd " << args.input
        << " && zemo catalogue compile catalogue.yaml -o zemow.cfg && zemo run quote.zrun\n"
        << "after a change: zemo catalogue test . (the quotation against quote.out)\n";
    return Finished(0, out, err);
}

}  // namespace

int RunCatalogueCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    return RunCatalogueCommand(argc, argv, std::cin, out, err);
}

int RunCatalogueCommand(int argc, char** argv, std::istream& in, std::ostream& out,
                        std::ostream& err) {
    if (argc < 3) {
        err << Usage();
        return 2;
    }
    const std::string tool = argv[2];
    if (IsHelpOption(tool))
        return PrintHelp("catalogue", out, err);
    if (tool == "compile")
        return Compile(argc, argv, in, out, err);
    if (tool == "dump")
        return Dump(argc, argv, in, out, err);
    if (tool == "check")
        return Check(argc, argv, in, out, err);
    if (tool == "init")
        return Init(argc, argv, out, err);
    if (tool == "test")
        return Test(argc, argv, out, err);
    err << "zemo: catalogue: unknown tool '" << tool << "'\n" << Usage();
    return 2;
}

}  // namespace zemo
