// Saving and loading a full configuration (498 lines, 200 undo groups, 1,000 resources) as a
// .CFF file, against writing and reading the same number of bytes with plain file calls.
//
// The save writes a temporary file, flushes it to disk and renames it over the old one; the plain
// write is shown with and without the flush, and the save without it (through a writer whose
// flush does nothing), so that the cost of the file format and of the flush can be told apart.
// The load includes Clear, the checks of every section, the buttons of 200 groups and the slot
// and bay counts; repricing belongs to pricing and is left out here.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/areas.h"
#include "common/filewriter.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "output/cff.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"
#include "support/null_engine.h"
#include "support/require.h"

namespace zemo {
namespace {

// Times one configuration through several routes, so that the costs of the format, the flush and
// the file system can be set side by side. Stub classes answer the dialogs, window calls and price
// queries, so nothing waits for a person. BuildFull fills the working areas; Scene ties them to a
// ConfigFiles and keeps one encoded image, whose size sets the byte count of the plain file runs.
// One Scene serves the whole process, so the benchmarks share its areas and directory. The load,
// plain read and encode runs therefore first prepare the file or configuration they use.
class NoMenu : public MenuHost {
  public:
    void CheckItem(int, bool) override {}
    void EnableItem(int, bool) override {}
    void SetItemText(int, std::string_view) override {}
};

// Every file dialog is answered with the same path.
class PathUi : public Ui {
  public:
    explicit PathUi(std::string path) : path_(std::move(path)) {}
    int MessageBox(std::string_view, std::string_view, BoxButtons, BoxIcon) override {
        return kIdOk;
    }
    void Beep() override {}
    void SetHourglass(bool) override {}
    int RunDialog(int, DialogProc&) override { return -1; }
    MenuHost& Menu() override { return menu_; }
    std::optional<std::string> FileDialog(const FileDialogParams&) override { return path_; }

  private:
    std::string path_;
    NoMenu menu_;
};

// Every part costs 0 and ReCalc leaves the total alone, so pricing adds next to nothing to the
// timings. The total is still kept: TotPrice gives back what SetTotPrice last stored, or 0 before
// that.
class NoPrices : public EnginePricing {
  public:
    int GetPrice(std::string_view, int, uint16_t) override { return 0; }
    float LinePrice(int) const override { return 0.0f; }
    float TotPrice() const override { return total_; }
    void SetTotPrice(float t) override { total_ = t; }
    void ReCalc() override {}

  private:
    float total_ = 0.0f;
};

class NoWindow : public ConfigWindow {
  public:
    void SetTotSys(std::string_view) override {}
    void SetMainTitle(std::optional<std::string_view>) override {}
};

// Flushes nothing: the save without the cost of reaching the disk.
class NoSyncWriter : public FileWriter {
  public:
    int Sync(int) override { return 0; }
};

std::array<uint8_t, kResImageBytes> Resource(uint16_t kind) {
    std::array<uint8_t, kResImageBytes> r{};
    StoreU16(r.data(), kind);
    StoreS32(r.data() + 4, 16);
    std::memcpy(r.data() + 9, "I     ", 6);
    return r;
}

// Appends at curline and counts the line in the last group, so a group must be open before the
// call.
void AddLine(WorkConfig& cfg, int n) {
    WorkAreas& a = cfg.areas();
    char* l = cfg.Line(a.curline);
    const std::string pn = "P" + std::to_string(n);
    std::memcpy(l, pn.data(), pn.size());
    // The columns have fixed widths, so characters are copied without a terminator. The text is
    // exactly 30 characters long; another text needs another length.
    std::memcpy(l + kColDescr, "Some part of the configuration", 30);
    l[kColQty] = '1';
    std::memcpy(l + kColPrice, "  123.45", 8);
    // curline and the group's count rise together, so the group counts keep adding up to the
    // number of lines.
    ++a.curline;
    cfg.SetLineCount(a.LastGroup(), static_cast<int16_t>(cfg.LineCount(a.LastGroup()) + 1));
}

// 498 lines in 200 groups; the first 20 groups create 50 resources each, the later ones take
// the free slots.
void BuildFull(WorkConfig& cfg) {
    WorkAreas& a = cfg.areas();
    // BM_EncodeConfig calls this on areas that a load may have filled, and AddLine appends
    // wherever curline stands, so the areas are emptied first.
    a.Reset();
    int index = 0;
    for (int g = 0; g < kMaxGroups; ++g) {
        Require(cfg.OpenGroup(g == 0 ? 300 : 303) == 0, "OpenGroup");
        if (g == 0)
            cfg.StartSystem("FULL");
        // 100 lines in the first group and 2 in each of the other 199 give 100 + 398 = 498.
        const int lines = g == 0 ? 100 : 2;
        // Passing curline numbers the parts on across the groups, from P0 to P497.
        for (int i = 0; i < lines; ++i) AddLine(cfg, a.curline);
        if (g < 20) {
            // With 50 uses a group, r % 4 == 3 holds for r = 3, 7, up to 47: 12 bays and 38 slots
            // in each of these groups.
            for (int r = 0; r < kMaxUses; ++r)
                Require(
                    cfg.CreateResource(Resource(r % 4 == 3 ? kResBay : kResSlot), "", index) == 0,
                    "CreateResource");
        } else {
            Require(cfg.RecordUse(kUseTaken, g) == 0, "RecordUse");
            cfg.SetOccupant(g, static_cast<uint16_t>(a.curline - 1));
        }
    }
    a.setFreeSlots(500);
}

// Members are built in the order they are declared, and later ones are given earlier ones: cfg
// needs areas, undo needs cfg, and files needs nearly all of them. Keep that order when adding a
// member.
struct Scene {
    Scene() : ui(dir() + "/full.CFF") {
        Require(areas.Allocate(), "the working areas");
        BuildFull(cfg);
        FillSaveFields(areas);
        image = EncodeConfig(areas);
    }
    // The string in dir() is completed while the static Scene is still being built, so at exit it
    // is destroyed after the Scene and can still be used here.
    ~Scene() { std::filesystem::remove_all(dir()); }
    static const std::string& dir() {
        static const std::string d = [] {
            // mkdtemp writes the chosen name over the Xs, so the template has to be a writable
            // array.
            char tmpl[] = "/tmp/zemo-bench-cff-XXXXXX";
            return std::string(::mkdtemp(tmpl));
        }();
        return d;
    }

    Catalogue cat;
    Texts texts{cat};
    WorkAreas areas;
    WorkConfig cfg{areas};
    RecordingButtons buttons;
    NoEngineWindows windows;
    NoPrices pricing;
    Undo undo{cfg, texts, pricing, buttons, windows};
    NoWindow window;
    PathUi ui;
    OutputNames names;
    ConfigFiles files{cfg, texts, ui, names, undo, pricing, buttons, window};
    Bytes image;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The total is the size of one file times the passes: 100 passes over 50,000 bytes count as
// 5,000,000.
void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveConfig(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        if (s.files.SaveConfig(kCmdSaveConfigAs) != 0)
            state.SkipWithError("save failed");
    }
    Report(state, s.image.size());
}
BENCHMARK(BM_SaveConfig)->Unit(benchmark::kMicrosecond);

void BM_SaveConfigNoFlush(benchmark::State& state) {
    Scene& s = TheScene();
    NoSyncWriter writer;
    s.files.SetFileWriter(writer);
    for (auto _ : state) {
        if (s.files.SaveConfig(kCmdSaveConfigAs) != 0)
            state.SkipWithError("save failed");
    }
    FileWriter disk;
    s.files.SetFileWriter(disk);
    Report(state, s.image.size());
}
BENCHMARK(BM_SaveConfigNoFlush)->Unit(benchmark::kMicrosecond);

// Opening, truncating and closing are inside the timed loop, as a save has to handle its file each
// time too. A short write counts as a failure, because the pass would then have covered fewer
// bytes than reported.
void PlainWrite(benchmark::State& state, bool flush) {
    Scene& s = TheScene();
    const std::string path = Scene::dir() + "/plain.bin";
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, s.image.data(), s.image.size()) != static_cast<ssize_t>(s.image.size()))
            state.SkipWithError("write failed");
        if (flush)
            ::fsync(fd);
        ::close(fd);
    }
    Report(state, s.image.size());
}
void BM_PlainWrite(benchmark::State& state) {
    PlainWrite(state, false);
}
void BM_PlainWriteFlushed(benchmark::State& state) {
    PlainWrite(state, true);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteFlushed)->Unit(benchmark::kMicrosecond);

void BM_GetConfig(benchmark::State& state) {
    Scene& s = TheScene();
    // Saving first gives the load its file even when this benchmark is run alone.
    if (s.files.SaveConfig(kCmdSaveConfigAs) != 0)
        state.SkipWithError("save failed");
    for (auto _ : state) {
        // The line count is checked as well as the result, so a load that brings back only part of
        // the configuration is not timed as a good one.
        if (s.files.GetConfig() != 0 || s.areas.curline != 498)
            state.SkipWithError("load failed");
    }
    Report(state, s.image.size());
}
BENCHMARK(BM_GetConfig)->Unit(benchmark::kMicrosecond);

void BM_PlainRead(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string path = Scene::dir() + "/plain.bin";
    {
        // Writes its own copy, so the benchmark does not depend on BM_PlainWrite having run.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, s.image.data(), s.image.size()) < 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
    // Allocated once, outside the loop, so the passes time the file calls and not the allocation.
    Bytes buffer(s.image.size());
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 ||
            ::read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
            state.SkipWithError("read failed");
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    Report(state, s.image.size());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond);

// The file format alone, in memory.
void BM_EncodeConfig(benchmark::State& state) {
    Scene& s = TheScene();
    // An earlier benchmark may have replaced the shared configuration by a loaded one, so it is
    // built afresh, untimed.
    BuildFull(s.cfg);
    for (auto _ : state) {
        FillSaveFields(s.areas);
        Bytes image = EncodeConfig(s.areas);
        benchmark::DoNotOptimize(image.data());
    }
    Report(state, s.image.size());
}
BENCHMARK(BM_EncodeConfig)->Unit(benchmark::kMicrosecond);

void BM_DecodeConfig(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        if (DecodeConfig(s.image, s.areas) != 0)
            state.SkipWithError("refused");
    }
    Report(state, s.image.size());
}
BENCHMARK(BM_DecodeConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zemo
