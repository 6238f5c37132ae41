#include "cli/catalogue_cmd.h"

#include <optional>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "publisher/check.h"
#include "publisher/dump.h"
#include "publisher/source.h"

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

std::optional<Bytes> ReadInput(const std::string& path, std::ostream& err) {
    std::optional<Bytes> bytes = ReadWholeFile(path);
    if (!bytes)
        err << "zemo: " << path << ": cannot be read\n";
    return bytes;
}

bool WriteOutput(const std::string& path, ByteSpan bytes, std::ostream& err) {
    if (SaveFileAtomically(path, bytes))
        return true;
    err << "zemo: " << path << ": cannot be written\n";
    return false;
}

int Compile(int argc, char** argv, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, true, true, args, err))
        return 2;
    std::optional<Bytes> source = ReadInput(args.input, err);
    if (!source)
        return 2;
    Bytes file;
    std::vector<SourceDiagnostic> errors;
    std::string_view text(reinterpret_cast<const char*>(source->data()), source->size());
    if (!CompileCatalogue(text, file, errors)) {
        for (const SourceDiagnostic& d : errors) {
            err << args.input;
            if (d.line > 0)
                err << ":" << d.line;
            err << ": " << d.message << "\n";
        }
        return 2;
    }
    return WriteOutput(args.output, file, err) ? 0 : 2;
}

int Dump(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, false, true, args, err))
        return 2;
    std::optional<Bytes> file = ReadInput(args.input, err);
    if (!file)
        return 2;
    std::string source, why;
    if (!DumpCatalogue(*file, source, why)) {
        err << args.input << ": " << why << "\n";
        return 2;
    }
    if (args.output.empty()) {
        out << source;
        return 0;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(source.data());
    return WriteOutput(args.output, ByteSpan(data, source.size()), err) ? 0 : 2;
}

// Findings on out, one a line ("error: WHERE: WHY"), then a count.
int Check(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Args args;
    if (!ParseArgs(argc, argv, false, false, args, err))
        return 2;
    std::optional<Bytes> file = ReadInput(args.input, err);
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
    return report.ExitStatus();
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
