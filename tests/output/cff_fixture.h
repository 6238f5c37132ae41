#pragma once
// What the tests of saved configurations and the second export share: the objects a save or a
// load talks to (areas, texts with the messages, the engine's Clear, a pricing and a main window
// that record what they are asked, a Ui that answers file dialogs and boxes from a queue), a
// temporary directory, file writers that fail on purpose, and a configuration built with the
// engine's own operations.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/areas.h"
#include "common/atomicfile.h"
#include "common/filewriter.h"
#include "engine/buttons.h"
#include "engine/enginepricing.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "output/cff.h"
#include "platform/ui.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"
#include "support/null_engine.h"

namespace zemo::test {

class NoMenu : public MenuHost {
  public:
    void CheckItem(int, bool) override {}
    void EnableItem(int, bool) override {}
    void SetItemText(int, std::string_view) override {}
};

// Answers file dialogs and message boxes from queues and records what was asked.
class QueueUi : public Ui {
  public:
    struct Box {
        std::string caption, text;
        BoxButtons buttons;
        BoxIcon icon;
    };
    int MessageBox(std::string_view caption, std::string_view text, BoxButtons buttons,
                   BoxIcon icon) override {
        boxes.push_back({std::string(caption), std::string(text), buttons, icon});
        if (boxAnswers.empty())
            return kIdOk;
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    void Beep() override {}
    void SetHourglass(bool) override {}
    int RunDialog(int, DialogProc&) override { return -1; }
    MenuHost& Menu() override { return menu; }
    // The next answer in `files` (nullopt: Cancel); Cancel when the queue is empty.
    std::optional<std::string> FileDialog(const FileDialogParams& params) override {
        dialogs.push_back(params);
        if (files.empty())
            return std::nullopt;
        std::optional<std::string> answer = files.front();
        files.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> files;
    std::deque<int> boxAnswers;
    std::vector<Box> boxes;
    std::vector<FileDialogParams> dialogs;
    NoMenu menu;
};

// Prices nothing; counts ReCalc and notes how many lines were in use when it ran.
class RecordingPricing : public EnginePricing {
  public:
    explicit RecordingPricing(const WorkAreas& areas) : areas_(areas) {}
    int GetPrice(std::string_view, int, uint16_t) override { return 0; }
    float LinePrice(int) const override { return 0.0f; }
    float TotPrice() const override { return total; }
    void SetTotPrice(float t) override { total = t; }
    void ReCalc() override {
        ++recalcs;
        linesAtReCalc = areas_.curline;
    }
    float total = 0.0f;
    int recalcs = 0;
    int linesAtReCalc = -1;

  private:
    const WorkAreas& areas_;
};

class RecordingWindow : public ConfigWindow {
  public:
    void SetTotSys(std::string_view text) override { totSys = std::string(text); }
    void SetMainTitle(std::optional<std::string_view> t) override {
        title = t ? std::string(*t) : "<default>";
    }
    std::string totSys;
    std::string title;
};

// Writes at most `room` bytes in all, then fails as a full disk does.
class FullDiskWriter : public FileWriter {
  public:
    explicit FullDiskWriter(size_t room) : room_(room) {}
    long Write(int fd, const uint8_t* data, size_t size) override {
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min(size, room_);
        room_ -= n;
        return FileWriter::Write(fd, data, n);
    }

  private:
    size_t room_;
};

// Writes everything, but the close reports an error (a delayed write error of the disk).
class FailingCloseWriter : public FileWriter {
  public:
    int Close(int fd) override {
        static_cast<void>(FileWriter::Close(fd));
        errno = EIO;
        return -1;
    }
};

// No temporary file can be made (a directory without write permission, also for root).
class NoTempWriter : public FileWriter {
  public:
    int CreateTemp(char*) override {
        errno = EACCES;
        return -1;
    }
};

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
  public:
    ScratchDir() {
        char tmpl[] = "/tmp/zemo-cff-XXXXXX";
        if (::mkdtemp(tmpl))
            path_ = tmpl;
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
            std::filesystem::remove_all(path_);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    const std::string& path() const { return path_; }
    // The names of the files in the directory, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

inline Bytes Read(const std::string& path) {
    return ReadWholeFile(path).value_or(Bytes{});
}
inline void Write(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
}

// Every object a save, a load or an export talks to.
class CffFixture : public ::testing::Test {
  protected:
    CffFixture() {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        for (auto [n, text] : kMessages) b.Message(n, text);
        catFile_ = b.Build();
        int16_t err = 0;
        EXPECT_EQ(cat_.Load(catFile_, err), 0) << "the test catalogue does not load";
        texts.Index();
        EXPECT_TRUE(areas.Allocate());
        texts.ClearMsg1();
    }

    // The message line, trailing blanks removed.
    std::string Msg() const {
        std::string m(texts.msg1.data(), kMsgLineChars);
        return m.substr(0, m.find_last_not_of(' ') + 1);
    }

    // A configuration as the engine builds one. Group 0: system "D386" with a description
    // line, three slots (one labelled "Built-in video") and one bay. Group 1 (category 301): a
    // keyboard. Group 2 (category 303): a card line with a description line whose card takes
    // slot 0, and a drive taking the bay. Customer: id "Q-1001", name "Jones". Three systems.
    void BuildSample() {
        EXPECT_EQ(cfg.OpenGroup(300), 0);
        cfg.StartSystem("D386");
        AddLine("D386", "Desktop 386", '1');
        AddLine("", "  with 4 MB memory", ' ');
        int index = 0;
        EXPECT_EQ(cfg.CreateResource(SlotImage(16), "", index), 0);
        EXPECT_EQ(cfg.CreateResource(SlotImage(16), "", index), 0);
        EXPECT_EQ(cfg.CreateResource(SlotImage(8), "Built-in video", index), 0);
        areas.setFreeSlots(2);
        EXPECT_EQ(cfg.CreateResource(BayImage(), "", index), 0);

        EXPECT_EQ(cfg.OpenGroup(301), 0);
        AddLine("KBD-US", "Keyboard, US", '1');

        EXPECT_EQ(cfg.OpenGroup(303), 0);
        AddLine("SCSI-2", "SCSI adapter", '2');
        AddLine("", "  SCSI cable", ' ');
        EXPECT_EQ(cfg.RecordUse(kUseTaken, 0), 0);
        cfg.SetOccupant(0, static_cast<uint16_t>(areas.curline - 1));
        areas.setFreeSlots(1);
        AddLine("HD-120", "Hard disk 120 MB", '1');
        EXPECT_EQ(cfg.RecordUse(kUseTaken, 3), 0);
        cfg.SetOccupant(3, static_cast<uint16_t>(areas.curline - 1));

        SetCustomer(0, "Q-1001");
        SetCustomer(1, "Jones");
        areas.setNumSystems(3);
    }

    // Appends a line to the last group.
    void AddLine(std::string_view partNum, std::string_view descr, char qty) {
        char* l = cfg.Line(areas.curline);
        std::memcpy(l + kColPartNum, partNum.data(), partNum.size());
        std::memcpy(l + kColDescr, descr.data(), descr.size());
        l[kColQty] = qty;
        if (qty != ' ')
            std::memcpy(l + kColPrice, "  100.00", 8);
        ++areas.curline;
        const int g = areas.LastGroup();
        cfg.SetLineCount(g, static_cast<int16_t>(cfg.LineCount(g) + 1));
    }

    void SetCustomer(int field, std::string_view text) {
        uint8_t* f = areas.ptrCus() + field * kCustomerFieldBytes;
        std::memset(f, ' ', kCustomerFieldBytes - 1);
        std::memcpy(f, text.data(), text.size());
        f[text.size()] = 0;
    }

    static std::array<uint8_t, kResImageBytes> SlotImage(int32_t width) {
        std::array<uint8_t, kResImageBytes> r{};
        StoreU16(r.data(), kResSlot);
        StoreS32(r.data() + 4, width);
        r[8] = 'F';
        std::memcpy(r.data() + 9, "I     ", 6);
        return r;
    }
    static std::array<uint8_t, kResImageBytes> BayImage() {
        std::array<uint8_t, kResImageBytes> r{};
        StoreU16(r.data(), kResBay);
        std::memcpy(r.data() + 4, "5   ", 4);
        std::memcpy(r.data() + 8, "H   ", 4);
        std::memcpy(r.data() + 12, "I     ", 6);
        return r;
    }

    // A copy of the six areas, the line count and the colours, to compare a configuration
    // before and after.
    struct Snapshot {
        Bytes cfg, fac, cus, res, udo, txt;
        int curline;
        std::array<LineColour, kMaxLines> colours;
        bool operator==(const Snapshot& o) const {
            return cfg == o.cfg && fac == o.fac && cus == o.cus && res == o.res && udo == o.udo &&
                   txt == o.txt && curline == o.curline &&
                   std::memcmp(colours.data(), o.colours.data(), sizeof colours) == 0;
        }
    };
    Snapshot Take() const {
        auto copy = [](const uint8_t* p, size_t n) { return Bytes(p, p + n); };
        return {copy(areas.ptrCfg(), kCfgHeaderBytes),
                copy(areas.ptrFac(), size_t{kMaxLabels} * kLabelBytes),
                copy(areas.ptrCus(), kCffCustomerBytes),
                copy(areas.ptrRes(), size_t{kMaxResources} * kResBytes),
                copy(areas.ptrUdo(), size_t{kMaxGroups} * kGroupBytes),
                copy(areas.ptrTxt(), size_t{kMaxLines} * kLineBytes),
                areas.curline,
                areas.lLine()};
    }

    // Whether the configuration is empty as Clear leaves it.
    void ExpectCleared() const {
        EXPECT_EQ(areas.LastGroup(), -1);
        EXPECT_EQ(areas.curline, 0);
        EXPECT_EQ(areas.FreeSlots(), -1);
        EXPECT_EQ(areas.LabelCount(), 0);
        std::string blank;
        for (int i = 0; i < kMaxLines; ++i) blank += std::string(kLineChars, ' ') + '\0';
        EXPECT_EQ(std::string_view(areas.line(0), blank.size()), blank) << "every line blank";
        EXPECT_TRUE(buttons.IsEnabled(300));
        EXPECT_FALSE(buttons.IsEnabled(301));
    }

    static constexpr std::pair<int, const char*> kMessages[] = {
        {2, "Cancelled"},         {10, "Saving..."},
        {28, "Not a .CFF name"},  {30, "Config saved"},
        {31, "Cannot open file"}, {32, "Damaged config file"},
        {33, "Release too old"},  {34, "Get Config cancelled"},
    };

    Catalogue cat_;
    Bytes catFile_;

  public:
    Texts texts{cat_};
    WorkAreas areas;
    WorkConfig cfg{areas};
    RecordingButtons buttons;
    NoEngineWindows windows;
    RecordingPricing pricing{areas};
    Undo undo{cfg, texts, pricing, buttons, windows};
    RecordingWindow window;
    QueueUi ui;
    OutputNames names;
    ConfigFiles files{cfg, texts, ui, names, undo, pricing, buttons, window};
    ScratchDir dir;
};

}  // namespace zemo::test
