#include "cli/catalogue_cmd.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "publisher/check.h"
#include "publisher/dump.h"
#include "publisher/source.h"
#include "refdata/catalogue.h"

namespace zemo {
namespace {

constexpr char kUsage[] =
    "usage: zemo catalogue compile SOURCE -o zemow.cfg\n"
    "       zemo catalogue dump zemow.cfg [-o SOURCE]\n"
    "       zemo catalogue check zemow.cfg\n";

struct Args {
    std::string input;
    std::string output;
};

// One input and an optional "-o FILE"; false (with the reason on err) otherwise.
bool ParseArgs(int argc, char** argv, bool needOutput, bool allowOutput, Args& args,
               std::ostream& err) {
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o" && allowOutput && i + 1 < argc && args.output.empty()) {
            args.output = argv[++i];
        } else if (a == "-o" && allowOutput) {
            err << "zemo: catalogue " << argv[2] << ": "
                << (args.output.empty() ? "-o needs a file name" : "-o given twice") << "\n"
                << kUsage;
            return false;
        } else if (a.size() > 1 && a[0] == '-') {
            err << "zemo: catalogue " << argv[2] << ": unknown option '" << a << "'\n" << kUsage;
            return false;
        } else if (args.input.empty()) {
            args.input = a;
        } else {
            err << "zemo: catalogue " << argv[2] << ": more than one input file\n" << kUsage;
            return false;
        }
    }
    if (args.input.empty() || (needOutput && args.output.empty())) {
        err << "zemo: catalogue " << argv[2] << " needs "
            << (args.input.empty() ? "an input file" : "-o FILE") << "\n"
            << kUsage;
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

std::optional<Bytes> ReadInput(const std::string& path, size_t limit, std::ostream& err) {
    ReadFailure why = ReadFailure::None;
    std::optional<Bytes> bytes = ReadWholeFile(path, limit, &why);
    if (!bytes)
        err << "zemo: " << path << ": " << ReadFailureText(why, limit) << "\n";
    return bytes;
}

bool WriteOutput(const std::string& path, ByteSpan bytes, std::ostream& err) {
    int error = 0;
    if (SaveFileAtomically(path, bytes, &error))
        return true;
    err << "zemo: " << path << ": cannot be written (" << std::strerror(error) << ")\n";
    return false;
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

// Whether writing `output` would replace `input` (the same name, or another name of it).
bool SameFile(const std::string& input, const std::string& output) {
    std::error_code ec;
    if (std::filesystem::equivalent(input, output, ec))
        return true;
    return std::filesystem::weakly_canonical(input, ec) ==
           std::filesystem::weakly_canonical(output, ec);
}

int Compile(int argc, char** argv, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, true, true, args, err))
        return 2;
    if (SameFile(args.input, args.output)) {
        err << "zemo: catalogue compile: the output " << args.output << " is the source itself\n";
        return 2;
    }
    std::optional<Bytes> source = ReadInput(args.input, kMaxSourceBytes, err);
    if (!source)
        return 2;
    Bytes file;
    std::vector<SourceDiagnostic> errors, warnings;
    std::string_view text(reinterpret_cast<const char*>(source->data()), source->size());
    const bool compiled = CompileCheckedCatalogue(text, file, errors, warnings);
    const auto print = [&](const std::vector<SourceDiagnostic>& list, const char* kind) {
        for (const SourceDiagnostic& d : list) {
            err << args.input;
            if (d.line > 0)
                err << ":" << d.line;
            err << ": " << kind << d.message << "\n";
        }
    };
    print(errors, "");
    print(warnings, "warning: ");
    if (!compiled)
        return 2;
    return WriteOutput(args.output, file, err) ? 0 : 2;
}

int Dump(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, false, true, args, err))
        return 2;
    std::optional<Bytes> file = ReadInput(args.input, kMaxCatalogueBytes, err);
    if (!file)
        return 2;
    std::string source, why;
    if (!DumpCatalogue(*file, source, why)) {
        err << args.input << ": " << why << "\n";
        return 2;
    }
    if (args.output.empty()) {
        out << source;
        return Finished(0, out, err);
    }
    const auto* data = reinterpret_cast<const uint8_t*>(source.data());
    return WriteOutput(args.output, ByteSpan(data, source.size()), err) ? 0 : 2;
}

// Findings on out, one a line ("error: WHERE: WHY"), then a count.
int Check(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, false, false, args, err))
        return 2;
    std::optional<Bytes> file = ReadInput(args.input, kMaxCatalogueBytes, err);
    if (!file)
        return 2;
    CheckReport report = CheckCatalogue(*file);
    for (const CheckFinding& f : report.findings) {
        out << (f.severity == CheckFinding::Severity::Error ? "error: " : "warning: ") << f.where
            << ": " << f.message << "\n";
    }
    out << args.input << ": " << report.errors()
        << (report.errors() == 1 ? " error, " : " errors, ") << report.warnings()
        << (report.warnings() == 1 ? " warning\n" : " warnings\n");
    return Finished(report.ExitStatus(), out, err);
}

}  // namespace

int RunCatalogueCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    if (argc < 3) {
        err << kUsage;
        return 2;
    }
    std::string tool = argv[2];
    if (tool == "compile")
        return Compile(argc, argv, err);
    if (tool == "dump")
        return Dump(argc, argv, out, err);
    if (tool == "check")
        return Check(argc, argv, out, err);
    err << "zemo: catalogue: unknown tool '" << tool << "'\n" << kUsage;
    return 2;
}

}  // namespace zemo
