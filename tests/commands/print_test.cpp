#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/session.h"
#include "output/print.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_print.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

// A host whose print devices a test hands out and keeps an eye on.
class PrintingUi : public HeadlessUi {
  public:
    using HeadlessUi::HeadlessUi;
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port,
                                          const std::optional<PaperSize>&) override {
        asked.push_back(std::string(driver) + "|" + std::string(device) + "|" + std::string(port));
        return std::move(next);
    }
    void ServeMessages() override { ++served; }
    std::unique_ptr<PrintDevice> next;
    std::vector<std::string> asked;
    int served = 0;
};

// A device whose document cannot start or end.
class FailingDevice : public HeadlessPrintDevice {
  public:
    FailingDevice(int start, int end) : start_(start), end_(end) {}
    int StartDoc(std::string_view name) override {
        return start_ < 0 ? start_ : HeadlessPrintDevice::StartDoc(name);
    }
    int EndDoc() override { return end_ < 0 ? end_ : HeadlessPrintDevice::EndDoc(); }

  private:
    int start_, end_;
};

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A session over a desktop with `extraLines` text lines (each a configuration line of its
// own), the quotation's headings and two closing lines, printed on a recording device.
class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    }
    void TearDown() override { program_.reset(); }
    void Build(int extraLines) {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        for (int i = 1; i <= extraLines; ++i) b.Text(sys, "Feature " + std::to_string(i));
        const std::vector<std::pair<int, std::string>> headings = {
            {1, "Quotation"},   {2, "Pricing:"},    {3, "Free slots:"},
            {4, "Prices of:"},  {5, "Date:"},       {6, "Version:"},
            {7, "Part"},        {8, "Description"}, {9, "Unit price"},
            {10, "Qty"},        {11, "Line total"}, {12, "Total:"},
            {13, "Thank you."}, {14, " skipped"},   {15, "Valid 30 days."},
            {31, "Config Id:"}, {32, "Customer:"},
        };
        for (const auto& [n, text] : headings) b.Heading(static_cast<uint16_t>(n), text);
        ASSERT_TRUE(dir_.WriteDataFiles(b.Build(), "D386        1000.00\r\n")) << b.error();
    }
    void Start(int extraLines, const std::string& answers = "") {
        Build(extraLines);
        ScriptError e;
        script_ = Script::Parse("pick D386\nenter\n" + answers, e);
        ASSERT_TRUE(script_) << e.why;
        ui_ = std::make_unique<PrintingUi>(events_, &*script_);
        program_ = std::make_unique<Program>(*ui_, env_, windows_);
        session_ = &program_->session();
        SessionOptions options;
        options.dataDirectory = dir_.path();
        ASSERT_EQ(program_->Start(options), 0);
        program_->Command(300);
        windows_.PaintInvalid();
        ASSERT_EQ(session_->areas().curline, extraLines + 1);
    }
    // Prints on a recording device of `lines` lines a page; its pages as text.
    std::vector<std::vector<std::string>> Print(int lines) {
        HeadlessPrintDevice dc(HeadlessPrintDevice::kPageWidth,
                               lines * HeadlessPrintDevice::kHeight);
        EXPECT_EQ(dc.StartDoc(kPrintDocName), 1);
        EXPECT_EQ(session_->print().PrintConfiguration(dc), 1);
        EXPECT_TRUE(dc.ended);
        std::vector<std::vector<std::string>> pages;
        for (int p = 1; p <= dc.pages; ++p) {
            std::vector<std::string> text = dc.PageText(p);
            for (std::string& line : text) line = Trimmed(line);
            pages.push_back(text);
        }
        rules_ = dc.lines;
        return pages;
    }
    // The line of `page` that holds `text`, or -1.
    static int LineOf(const std::vector<std::string>& page, const std::string& text) {
        for (size_t i = 0; i < page.size(); ++i)
            if (page[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }

    TempDir dir_{"zemo-print"};
    std::ostringstream out_;
    EventLog events_{out_};
    std::optional<Script> script_;
    std::unique_ptr<PrintingUi> ui_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    std::unique_ptr<Program> program_;
    Session* session_ = nullptr;
    std::vector<HeadlessPrintDevice::Line> rules_;
};

TEST_F(PrintTest, TheFirstPageHasTheQuotationsBlocksInTheirColumns) {
    Start(1, "type 698 Q-42\ntype 699 \"Smith & Sons\"\npress 234\n");
    auto pages = Print(66);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> p = pages[0];
    ASSERT_GE(p.size(), 17u);
    EXPECT_EQ(p[1], std::string(27, ' ') + "Quotation");
    EXPECT_EQ(p[2], "");
    // No customer field: the pricing line is line 3.
    EXPECT_EQ(p[3], "Pricing:" + std::string(15, ' ') + "List prices");
    EXPECT_EQ(p[4].substr(0, 11), "Free slots:");
    EXPECT_EQ(p[4].substr(46), "Date:" + std::string(16, ' ') + "Jan 01 1970");
    EXPECT_EQ(p[5].substr(46, 8), "Version:");
    EXPECT_EQ(p[5].substr(67), "v2.00W");
    EXPECT_EQ(p[7], "  Part" + std::string(17, ' ') + "Description" + std::string(14, ' ') +
                        "Unit price  Qty     Line total");
    // The rule at the top of line 8, from column 0 to column 79.
    ASSERT_EQ(rules_.size(), 1u);
    EXPECT_EQ(rules_[0].y1, 8 * 16);
    EXPECT_EQ(rules_[0].x2, 79 * 8);
    EXPECT_EQ(p[9].substr(0, 4), "D386");
    EXPECT_EQ(p[9].substr(15, 11), "Desktop 386");
    // The unit price ends at column 57, the quantity starts at 60, the line total ends at 79.
    EXPECT_EQ(p[9].substr(49, 8), "1,000.00");
    EXPECT_EQ(p[9].substr(60, 1), "1");
    EXPECT_EQ(p[9].substr(71), "1,000.00");
    EXPECT_EQ(p[10].substr(15), "Feature 1");
    // The total two lines after the last item, the closing lines two after that; a heading
    // that starts with a blank leaves its line empty.
    EXPECT_EQ(p[12].substr(48, 6), "Total:");
    EXPECT_EQ(p[12].substr(71), "1,000.00");
    EXPECT_EQ(p[14], "     Thank you.");
    EXPECT_EQ(p[15], "");
    EXPECT_EQ(p[16], "     Valid 30 days.");

    // With two customer fields: their lines follow the title's empty line, then the pricing.
    session_->Command(706);
    p = Print(66)[0];
    EXPECT_EQ(p[3], "Config Id:" + std::string(10, ' ') + "Q-42");
    EXPECT_EQ(p[4], "Customer:" + std::string(11, ' ') + "Smith & Sons");
    EXPECT_EQ(p[5], "");
    EXPECT_EQ(p[6].substr(0, 8), "Pricing:");
    EXPECT_EQ(p[10].substr(2, 4), "Part");
}

TEST_F(PrintTest, ContinuationPagesRepeatTheTitleAndTheColumnHeadings) {
    // 66 lines a page: the last line is 65, a page is full when the counter reaches 59; the
    // first item is on line 9, so item 51 is the last of page 1.
    Start(60);
    auto pages = Print(66);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(LineOf(pages[0], "Feature 50"), 59);
    EXPECT_EQ(LineOf(pages[0], "Feature 51"), -1);
    const std::vector<std::string>& p2 = pages[1];
    EXPECT_EQ(p2[1], std::string(27, ' ') + "Quotation");
    EXPECT_EQ(LineOf(p2, "Description"), 3);
    EXPECT_EQ(LineOf(p2, "Pricing:"), -1);  // the sundries are on the first page only
    EXPECT_EQ(LineOf(p2, "Feature 51"), 5);
    ASSERT_EQ(rules_.size(), 2u);
    EXPECT_EQ(rules_[1].page, 2);
    EXPECT_EQ(rules_[1].y1, 4 * 16);
    EXPECT_EQ(LineOf(p2, "Total:"), 5 + 9 + 2);
}

TEST_F(PrintTest, ClosingLinesNearTheBottomMoveToANewPage) {
    struct Case {
        int extraLines;
        size_t pages;
        int totalLine;    // on page 1
        int closingPage;  // 1 or 2
        int closingLine;
    };
    // With n configuration lines the last item is on line 8 + n and the total on 10 + n; the
    // closing lines move when the total's line reaches 65 - 10.
    const std::vector<Case> cases = {
        {43, 1, 54, 1, 56},
        {44, 2, 55, 2, 6},
        {48, 2, 59, 2, 6},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Start(c.extraLines);
        auto pages = Print(66);
        ASSERT_EQ(pages.size(), c.pages) << c.extraLines;
        EXPECT_EQ(LineOf(pages[0], "Total:"), c.totalLine) << c.extraLines;
        const std::vector<std::string>& closing = pages[static_cast<size_t>(c.closingPage - 1)];
        EXPECT_EQ(LineOf(closing, "Thank you."), c.closingLine) << c.extraLines;
        if (c.closingPage == 2) {
            EXPECT_EQ(LineOf(closing, "Quotation"), 1);
            EXPECT_EQ(LineOf(closing, "Description"), 3);
        }
    }
}

TEST_F(PrintTest, AnEmptyConfigurationPrintsItsFrame) {
    Start(0);
    session_->Command(221);  // Clear
    auto pages = Print(66);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(LineOf(pages[0], "Quotation"), 1);
    EXPECT_EQ(LineOf(pages[0], "Description"), 7);
    EXPECT_EQ(LineOf(pages[0], "Total:"), 10);
    EXPECT_EQ(LineOf(pages[0], "Thank you."), 12);
}

TEST_F(PrintTest, APageTooNarrowPrintsNothing) {
    Start(0);
    HeadlessPrintDevice narrow(79 * HeadlessPrintDevice::kCharWidth);
    EXPECT_EQ(session_->print().PrintConfiguration(narrow), 0);
    EXPECT_EQ(narrow.pages, 0);
    EXPECT_TRUE(narrow.texts.empty());
}

TEST_F(PrintTest, TheJobAndItsFailures) {
    Start(0, "ok\nok\nok\nok\n");
    PrinterChoice& choice = session_->printer();
    const auto print = [&](std::string info, std::unique_ptr<PrintDevice> device) {
        choice.szSelPtrName = "Office";
        choice.szSelPtrInfo = std::move(info);
        ui_->next = std::move(device);
        out_.str("");
        session_->print().ZEMOPrint();
        return out_.str();
    };
    // A value without a driver or a port: the box, no device asked for.
    for (std::string info : {"", "PSCRIPT", "PSCRIPT,", ",LPT1:"})
        EXPECT_EQ(print(info, nullptr), "box: Print Error: Unable to Initialize Printer!\n");
    EXPECT_TRUE(ui_->asked.empty());
    // No device: nothing, no message.
    EXPECT_EQ(print("PSCRIPT,LPT1:,LPT2:", nullptr), "");
    EXPECT_EQ(ui_->asked, (std::vector<std::string>{"PSCRIPT|Office|LPT1:"}));

    // A job: the windows are served at its page ends.
    EXPECT_EQ(print("PSCRIPT,LPT1:", std::make_unique<HeadlessPrintDevice>()), "");
    EXPECT_EQ(ui_->served, 1);

    EXPECT_EQ(print("PSCRIPT,LPT1:", std::make_unique<FailingDevice>(-4, 1)),
              "box: Error: Insufficient disk space\n");
    EXPECT_EQ(print("PSCRIPT,LPT1:", std::make_unique<FailingDevice>(-3, 1)),
              "box: Error: User cancelled printing\n");
    // A document that cannot be delivered at its end is reported too (the platform's boxes
    // have their default caption).
    EXPECT_EQ(print("PSCRIPT,LPT1:", std::make_unique<FailingDevice>(1, -1)),
              "box: Error: Could not print\n");
    for (int code : {-1, -2, -3, -4, -5, -6, 7})
        EXPECT_FALSE(EnglishText(PrintErrorText(code)).empty());
    EXPECT_EQ(EnglishText(PrintErrorText(-9)), "General error");
}

}  // namespace
}  // namespace zemo
