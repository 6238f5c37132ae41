// `zemo reprice` over many saved quotations of the demo data, in process: the whole command
// with its one start-up against a start-up per file (what a loop over the files would cost),
// and against the plain Get Configuration of the same files in one `zemo run` (the load alone,
// without the comparison and the catalogue check).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/reprice_cmd.h"
#include "cli/run.h"
#include "support/require.h"
#include "support/script_run.h"
#include "support/side_by_side.h"

namespace zemo {
namespace {

constexpr int kFiles = 100;

// A folder of kFiles copies of a quotation: a desktop with a disk, two network cards, a tape
// and a CD-ROM drive.
struct Quotations {
    Quotations() {
        data = std::string(ZEMO_BINARY_DIR) + "/data/demo";
        char tmpl[] = "/tmp/zemo-bench-reprice-XXXXXX";
        Require(::mkdtemp(tmpl) != nullptr, "a temporary folder");
        work = tmpl;
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        Require(RunScriptText(data, work,
                              "command 300\npick D433\nenter\ntake HD210\nbutton 4\npick "
                              "NET16\nenter\npick NET16\nenter\npick TAPE250\nenter\nno\npick "
                              "CDROM\nenter\ncancel\nsave-as " +
                                  work + "/Q\n") == 0,
                "the quotation saved");
        for (int i = 0; i < kFiles; ++i) {
            files.push_back(work + "/Q" + std::to_string(i) + ".CFF");
            std::filesystem::copy_file(work + "/Q.CFF", files.back());
        }
    }
    ~Quotations() { std::filesystem::remove_all(work); }

    // `zemo reprice -C data FILES...`: its status, and its report without the first line
    // (the option) and the last (the summary).
    int Reprice(const std::vector<std::string>& some, std::string& blocks) const {
        std::vector<std::string> args = {"zemo", "reprice", "-C", data};
        args.insert(args.end(), some.begin(), some.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const int rc =
            RunRepriceCommand(static_cast<int>(argv.size()), argv.data(), out, err, false);
        const std::string report = out.str();
        const size_t first = report.find('\n') + 1;
        const size_t last = report.rfind('\n', report.size() - 2) + 1;
        blocks = report.substr(first, last - first);
        return rc;
    }

    std::string data, work;
    std::vector<std::string> files;
};

// One start-up for every file, against one for each.
void BM_RepriceOneRunAgainstARunPerFile(benchmark::State& state) {
    const Quotations q;
    std::string together, apart, one;
    Require(q.Reprice(q.files, together) == 0, "reprice of every file");
    for (const std::string& f : q.files) {
        Require(q.Reprice({f}, one) == 0, "reprice of one file");
        apart += one;
    }
    Require(together == apart, "the same report either way");
    Require(together.find(": unchanged\n") != std::string::npos, "a report per file");

    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] {
            for (const std::string& f : q.files) benchmark::DoNotOptimize(q.Reprice({f}, one));
        });
        sbs.Subject([&] { benchmark::DoNotOptimize(q.Reprice(q.files, together)); });
    }
    sbs.Report(state, kFiles, bench::SideBySide::kSpeedup);
}
BENCHMARK(BM_RepriceOneRunAgainstARunPerFile)->Unit(benchmark::kMillisecond);

// The whole command against the loads alone: `get FILE` for every file in one `zemo run`.
void BM_RepriceAgainstGetConfiguration(benchmark::State& state) {
    const Quotations q;
    std::string script;
    for (const std::string& f : q.files) script += "get " + f + "\n";
    auto get = [&] { return RunScriptText(q.data, q.work, script); };
    std::string blocks;
    Require(get() == 0, "every file loaded by zemo run");
    Require(q.Reprice(q.files, blocks) == 0, "every file re-priced");

    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] { benchmark::DoNotOptimize(get()); });
        sbs.Subject([&] { benchmark::DoNotOptimize(q.Reprice(q.files, blocks)); });
    }
    sbs.Report(state, kFiles, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_RepriceAgainstGetConfiguration)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zemo
