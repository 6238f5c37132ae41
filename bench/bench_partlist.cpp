// Part lists and exports, in process, each against its baseline in the same iterations:
// - `zemo fit` of a 12-part list over every base system of a catalogue whose base system pool
//   is full, per system, against `zemo build` of that list on one system (the whole command,
//   and the build alone in a started session): nothing is read again per system;
// - `zemo export` of 1,000 saved quotations against `zemo reprice` of the same files.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/build_cmd.h"
#include "cli/export_cmd.h"
#include "cli/reprice_cmd.h"
#include "commands/partlistbuild.h"
#include "common/atomicfile.h"
#include "publisher/builder.h"
#include "support/require.h"
#include "support/script_run.h"
#include "support/side_by_side.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

constexpr int kSystems = 700;
constexpr int kParts = 1500;

std::string Pn(char kind, int i) {
    std::string n = std::to_string(i);
    return std::string(1, kind) + std::string(6 - n.size(), '0') + n;
}

// A catalogue with kSystems base systems (pool 0 full, continued through a link), each with
// slots, bays and a hard disk group that must be answered, and kParts expansion parts, two
// thirds of them cards that need a slot, the others drives that need a bay; a software part
// with a media group. Every part is priced.
struct FitCatalogue {
    FitCatalogue() {
        CatalogueBuilder b;
        std::string prices;
        auto price = [&](const std::string& pn, int amount) {
            std::string line = pn;
            line.resize(10, ' ');
            const std::string p = std::to_string(amount) + ".00";
            prices += line + std::string(9 - p.size(), ' ') + p + "\r\n";
        };
        std::vector<CatalogueBuilder::Rec> disks;
        for (int d = 0; d < 3; ++d) {
            disks.push_back(b.Record(2, 303, Pn('H', d), "Hard disk " + std::to_string(d)));
            b.NeedBay(disks.back(), 1, "3", "H", "I");
            price(Pn('H', d), 300 + d * 100);
        }
        for (int s = 0; s < kSystems; ++s) {
            auto sys = b.Record(0, 300, Pn('S', s), "System " + std::to_string(s));
            b.Text(sys, "a base system of the benchmark");
            b.Slots(sys, static_cast<uint16_t>(2 + s % 5), 16, 'F', "I");
            b.Bays(sys, static_cast<uint16_t>(1 + s % 4), "35", "H", "EI");
            for (const auto& d : disks) b.Exclusive(sys, 0, d);
            b.ExclusiveRequired(sys, 0);
            price(Pn('S', s), 1000 + (s * 37) % 2000);
        }
        for (int p = 0; p < kParts; ++p) {
            auto part = b.Record(2, 303, Pn('P', p), "Part " + std::to_string(p));
            if (p % 3 == 2)
                b.NeedBay(part, 1, "3", "H", "E");
            else
                b.NeedSlot(part, 1, 16, 'F', "I");
            b.MaxCount(part, 4);
            price(Pn('P', p), 50 + p % 400);
        }
        auto os = b.Record(4, 314, "OS", "Operating system");
        auto m = b.Record(4, 314, "$M35", "on 3.5in diskettes");
        b.Exclusive(os, 3, m);
        b.ExclusiveRequired(os, 3);
        price("OS", 99);
        b.Heading(12, "Total");
        const Bytes cat = b.Build();
        Require(!cat.empty(), "the catalogue builds");
        Require(dir.ok() && dir.WriteDataFiles(cat, prices), "the data files are written");
        // Twelve parts: a disk, four cards, two drives, a card twice, the software and its media.
        list = dir.path() + "list.txt";
        Require(
            dir.Write("list.txt", Pn('H', 1) + "\n" + Pn('P', 10) + "\n" + Pn('P', 400) + "\n" +
                                      Pn('P', 900) + "\n" + Pn('P', 1300) + "\n" + Pn('P', 2) +
                                      "\n" + Pn('P', 1001) + "\n" + Pn('P', 3) + " 2\nOS\n$M35\n"),
            "the list is written");
    }
    TempDir dir{"zemo-bench-fit"};
    std::string list;
};

int Tool(int (*tool)(int, char**, std::ostream&, std::ostream&), std::vector<std::string> args,
         std::string* output = nullptr) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int rc = tool(static_cast<int>(argv.size()), argv.data(), out, err);
    if (output)
        *output = out.str();
    return rc;
}

// The whole `zemo fit` per system against the whole `zemo build` of the list on one system.
void BM_FitPerSystemAgainstOneBuildCommand(benchmark::State& state) {
    const FitCatalogue c;
    const std::string data = c.dir.path();
    const std::vector<std::string> fit = {"zemo", "fit", "-C", data, c.list};
    const std::vector<std::string> build = {"zemo",     "build",     "-C", data,          c.list,
                                            "--system", Pn('S', 19), "-o", data + "B.CFF"};
    std::string table;
    Require(Tool(RunFitCommand, fit, &table) == 0, "some system fits");
    Require(table.find("fits     " + Pn('S', 19)) != std::string::npos, "S000019 fits");
    Require(Tool(RunBuildCommand, build) == 0, "the build takes every part");
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] { benchmark::DoNotOptimize(Tool(RunBuildCommand, build)); });
        sbs.Subject([&] { benchmark::DoNotOptimize(Tool(RunFitCommand, fit)); });
    }
    sbs.Report(state, 1, kSystems, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_FitPerSystemAgainstOneBuildCommand)->Unit(benchmark::kMillisecond);

// In a started program: the fit over every system, per system, against one build of the list.
void BM_FitPerSystemAgainstOneBuild(benchmark::State& state) {
    const FitCatalogue c;
    BatchOptions o;
    o.dataDirectory = c.dir.path();
    BatchProgram batch;
    std::ostringstream err;
    Require(batch.Start(o, err, "", "") == 0, "the program starts");
    std::optional<Bytes> text = ReadWholeFile(c.list);
    std::string why;
    const std::optional<PartList> list =
        ParsePartList(std::string(text->begin(), text->end()), why);
    Require(list.has_value(), "the list reads");
    Session& session = batch.session();
    PartListBuilder builder(session);
    const CatRecord system = builder.FindSystem(Pn('S', 19));
    Require(builder.Build(*list, system).refusals.empty(), "the build takes every part");
    const std::vector<FitRow> rows = FitSystems(session, *list);
    Require(rows.size() == kSystems && rows.front().fits, "every system answered");
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] { benchmark::DoNotOptimize(builder.Build(*list, system)); });
        sbs.Subject([&] { benchmark::DoNotOptimize(FitSystems(session, *list)); });
    }
    sbs.Report(state, 1, kSystems, bench::SideBySide::kTimesBaseline);
}
BENCHMARK(BM_FitPerSystemAgainstOneBuild)->Unit(benchmark::kMillisecond);

constexpr int kQuotations = 1000;

// `zemo export --csv` of 1,000 saved quotations against `zemo reprice` of the same files: with
// `copies`, reprice -o saves every file again too, as the export writes one file for each.
// The exports replace those of the iteration before (a replacing rename makes the file system
// write the new file out first), or with `fresh` go to an empty folder.
void ExportAgainstReprice(benchmark::State& state, bool copies, bool fresh = false) {
    TempDir dir{"zemo-bench-export"};
    Require(dir.ok(), "a temporary folder");
    const std::string work = dir.path();
    const std::string data = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    Require(RunScriptText(data, work,
                          "command 300\npick D433\nenter\ntake HD210\nbutton 4\npick "
                          "NET16\nenter\npick NET16\nenter\npick TAPE250\nenter\nno\npick "
                          "CDROM\nenter\ncancel\nsave-as " +
                              work + "Q\n") == 0,
            "the quotation saved");
    std::vector<std::string> files;
    for (int i = 0; i < kQuotations; ++i) {
        files.push_back(work + "Q" + std::to_string(i) + ".CFF");
        std::filesystem::copy_file(work + "Q.CFF", files.back());
    }
    std::vector<std::string> exportArgs = {"zemo",  "export", "-C",        data,
                                           "--csv", "-o",     work + "out"};
    std::vector<std::string> repriceArgs = {"zemo", "reprice", "-C", data};
    if (copies)
        repriceArgs.insert(repriceArgs.end(), {"-o", work + "repriced"});
    exportArgs.insert(exportArgs.end(), files.begin(), files.end());
    repriceArgs.insert(repriceArgs.end(), files.begin(), files.end());
    // Without a terminal: no progress bar.
    int (*repriceTool)(int, char**, std::ostream&, std::ostream&) =
        [](int argc, char** argv, std::ostream& out, std::ostream& err) {
            return RunRepriceCommand(argc, argv, out, err, false);
        };
    Require(Tool(RunExportCommand, exportArgs) == 0, "every file exported");
    Require(std::filesystem::file_size(work + "out/Q999.csv") > 500, "a CSV per file");
    Require(Tool(repriceTool, repriceArgs) == 0, "every file re-priced, unchanged");
    bench::SideBySide sbs;
    for (auto _ : state) {
        sbs.Baseline([&] { benchmark::DoNotOptimize(Tool(repriceTool, repriceArgs)); });
        if (fresh)
            std::filesystem::remove_all(work + "out");
        sbs.Subject([&] { benchmark::DoNotOptimize(Tool(RunExportCommand, exportArgs)); });
    }
    sbs.Report(state, kQuotations, bench::SideBySide::kTimesBaseline);
}
void BM_ExportAgainstReprice(benchmark::State& state) {
    ExportAgainstReprice(state, false);
}
BENCHMARK(BM_ExportAgainstReprice)->Unit(benchmark::kMillisecond);

void BM_ExportToNewFilesAgainstReprice(benchmark::State& state) {
    ExportAgainstReprice(state, false, true);
}
BENCHMARK(BM_ExportToNewFilesAgainstReprice)->Unit(benchmark::kMillisecond);

void BM_ExportAgainstRepriceSavingCopies(benchmark::State& state) {
    ExportAgainstReprice(state, true);
}
BENCHMARK(BM_ExportAgainstRepriceSavingCopies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zemo
