#include "cli/export_cmd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/help.h"
#include "common/atomicfile.h"
#include "common/charset.h"
#include "common/filewriter.h"
#include "common/owninput.h"
#include "output/cff.h"
#include "output/quoteexport.h"

namespace zemo {

namespace {

constexpr char kTool[] = "zemo: export: ";

struct ExportOptions : BatchOptions {
    std::optional<ExportFormat> format;  // --csv, --json
    std::string outputDirectory;         // -o; empty: beside each file
    std::vector<std::string> files;
};

int UsageError(std::ostream& err, const std::string& why) {
    err << kTool << why << "\n" << HelpUsage("export");
    return 2;
}

std::optional<ExportOptions> ParseOptions(int argc, char** argv, std::ostream& out,
                                          std::ostream& err, int& status) {
    ExportOptions o;
    const std::optional<int> ended = WalkBatchArguments(
        argc, argv, "export", out, err, o,
        [&o](const std::string& a, std::string&) { o.files.push_back(a); },
        [&](const std::string& a, int& i, std::string& why) {
            if (a == "--csv" || a == "--json") {
                const ExportFormat f = a == "--csv" ? ExportFormat::Csv : ExportFormat::Json;
                if (o.format && *o.format != f)
                    why = "--csv and --json exclude each other";
                o.format = f;
                return true;
            }
            return a == "-o" &&
                   TakeOptionValue(argc, argv, i, o.outputDirectory, "-o needs a directory", why);
        });
    if (ended) {
        status = *ended;
        return std::nullopt;
    }
    status = 2;
    if (!o.format) {
        UsageError(err, "--csv or --json is needed");
        return std::nullopt;
    }
    if (o.files.empty()) {
        UsageError(err, "no configuration file given");
        return std::nullopt;
    }
    status = 0;
    return o;
}

// The file calls of the exports: each file is still written to a temporary file and renamed
// over the old one, but the flushes to disk are made once for the whole run, at its end, by
// FlushAll (one flush of each file system written to instead of two for each of a thousand
// files); the run reports success only after them.
class DeferredFlushWriter : public FileWriter {
  public:
    int Sync(int /*fd*/) override { return 0; }

    // Flushes the file systems of the folders written to: 0, or the errno of the first failure.
    int FlushAll(const std::set<std::string>& folders) {
        for (const std::string& folder : folders) {
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return errno;
            const int rc = ::syncfs(fd);
            const int why = errno;
            ::close(fd);
            if (rc != 0)
                return why;
        }
        return 0;
    }
};

class Exporter {
  public:
    Exporter(const ExportOptions& o, std::ostream& out, std::ostream& err)
        : o_(o), out_(out), err_(err) {}

    int Run() {
        if (batch_.Start(o_, err_, kTool, HelpUsage("export")) != 0)
            return 2;
        if (!o_.outputDirectory.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(o_.outputDirectory, ec);
            if (ec || !std::filesystem::is_directory(o_.outputDirectory)) {
                err_ << kTool << o_.outputDirectory << ": cannot be made a folder\n";
                return 2;
            }
        }
        int errors = 0;
        for (const std::string& file : o_.files) {
            if (const std::optional<std::string> why = One(file)) {
                ++errors;
                err_ << kTool << file << ": " << *why << "\n";
            }
        }
        if (const int why = writer_.FlushAll(folders_); why != 0) {
            ++errors;
            err_ << kTool << "the files written cannot be flushed to disk: " << std::strerror(why)
                 << "\n";
        }
        out_.flush();
        return errors > 0 || !out_ ? 2 : 0;
    }

  private:
    // The file written for `file`: its name with the format's extension, beside it or in -o.
    std::string Target(const std::string& file) const {
        std::filesystem::path p(file);
        p.replace_extension(*o_.format == ExportFormat::Json ? ".json" : ".csv");
        if (!o_.outputDirectory.empty())
            p = std::filesystem::path(o_.outputDirectory) / p.filename();
        return p.string();
    }

    // Why `file` was not exported, or nothing when it was.
    std::optional<std::string> One(const std::string& file) {
        ReadFailure why = ReadFailure::None;
        const std::optional<Bytes> image = ReadFilePrefix(file, kCffMaxBytes, &why);
        if (!image)
            return ReadFailureText(why, kCffMaxBytes);
        if (const int refusal = CheckConfigImage(*image); refusal != 0)
            return LoadFailureText(refusal);
        const std::string target = Target(file);
        // The export never goes over a file it reads (a link or another name of one).
        for (const std::string& input : o_.files)
            if (WritesOntoInput(target, input))
                return "not done: " + target + " is " +
                       (WritesOntoInput(input, file) ? std::string("the file itself")
                                                     : input + ", a file of this run");
        // Two files of the same name would be written to one file: the second is not done.
        std::error_code ec;
        const std::filesystem::path same = std::filesystem::absolute(target, ec).lexically_normal();
        if (!written_.insert(ec ? target : same.string()).second)
            return "not done: " + target + " is written from another file of this run";
        Session& session = batch_.session();
        if (session.files().LoadConfigImage(*image) != 0)
            return LoadFailureText(cffmsg::kDamaged);
        const std::string text = QuotationText(session.Quotation(), *o_.format);
        int error = 0;
        const ByteSpan bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        if (SaveFileVia(writer_, target, bytes, &error) != SaveStatus::Saved)
            return "cannot be written to " + target + ": " + std::strerror(error);
        const std::filesystem::path folder = std::filesystem::path(target).parent_path();
        folders_.insert(folder.empty() ? std::string(".") : folder.string());
        out_ << file << " -> " << target << "\n";
        return std::nullopt;
    }

    const ExportOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    BatchProgram batch_;
    std::set<std::string> written_;
    DeferredFlushWriter writer_;
    std::set<std::string> folders_;  // where files were written, flushed at the end
};

}  // namespace

int RunExportCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    int status = 0;
    const std::optional<ExportOptions> options = ParseOptions(argc, argv, out, err, status);
    if (!options)
        return status;
    Exporter exporter(*options, out, err);
    return exporter.Run();
}

}  // namespace zemo
