// Printing a quotation to a PDF file through `zemo run`, read back with pdftotext -layout.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/pdf/pdf_device.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// The pages of a PDF file as pdftotext -layout lays them out.
std::vector<std::string> PdfPages(const std::string& path) {
    // The quotes keep a path with spaces in one piece, and the lone dash sends the text to
    // standard output. If nothing can be run or read, the text stays empty and so does the list of
    // pages.
    const std::string command = "pdftotext -layout '" + path + "' - 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    if (pipe) {
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
        ::pclose(pipe);
    }
    std::vector<std::string> pages;
    std::istringstream in(text);
    std::string page;
    // pdftotext ends each page with a form feed. A piece of nothing but spaces and newlines is
    // dropped, so a blank page is not counted.
    while (std::getline(in, page, '\f'))
        if (page.find_first_not_of(" \n") != std::string::npos)
            pages.push_back(page);
    return pages;
}

// The line of `page` holding `text` (counting lines from 0), or -1.
int LineOf(const std::string& page, const std::string& text) {
    std::istringstream in(page);
    std::string line;
    for (int i = 0; std::getline(in, line); ++i)
        if (line.find(text) != std::string::npos)
            return i;
    return -1;
}

// Whether one line of `page` holds `words` in this order.
bool InOneLine(const std::string& page, const std::vector<std::string>& words) {
    std::istringstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        // Each search starts after the previous match, so a repeated word needs a second
        // occurrence. For "1,000.00", "1", "1,000.00" a line that lacks the quantity fails: the 1
        // is taken from the second price, and no whole price follows it.
        size_t at = 0;
        bool all = true;
        for (const std::string& w : words) {
            at = line.find(w, at);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            at += w.size();
        }
        if (all)
            return true;
    }
    return false;
}

// A desktop whose choice brings `extraLines` text lines, the quotation's headings and two
// closing lines; the script chooses it and prints to a PDF file.
class PdfPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        PdfPrintDevice probe(dir_ + "probe.pdf");
        const TextMetrics tm = probe.GetTextMetrics();
        // The height of the page in whole text lines, less one, is the number of its last line
        // counting from 0: a page of 60 lines gives 59. The tests derive their item counts from
        // this, so they follow the font and page size of the device.
        lastLine_ = probe.PageHeight() / (tm.height + tm.externalLeading) - 1;
    }

    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }
    void Data(int extraLines) {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        // Every text line becomes an item line of the quotation, which lets a test fill a page to
        // an exact length. With 0 the desktop stands alone.
        for (int i = 1; i <= extraLines; ++i) b.Text(sys, "Feature " + std::to_string(i));
        const std::vector<std::pair<int, std::string>> headings = {
            {1, "Configuration Quotation"},
            {2, "Pricing:"},
            {3, "Free slots:"},
            {4, "Prices of:"},
            {5, "Date:"},
            {6, "Version:"},
            {7, "Part No"},
            {8, "Description"},
            {9, "Unit Price"},
            {10, "Qty"},
            {11, "Total Price"},
            {12, "Total"},
            {13, "Thank you for your enquiry."},
            {14, "Valid for 30 days."},
            {31, "Config Id:"},
            {32, "Customer Name:"},
        };
        for (const auto& [n, text] : headings) b.Heading(static_cast<uint16_t>(n), text);
        // A failed ASSERT leaves only this function, not the test that called it; the test then
        // goes on without the data files.
        ASSERT_TRUE(data_.WriteDataFiles(b.Build(), "D386        1000.00\r\n")) << b.error();
    }
    // Runs `script` after the system is chosen; returns the PDF's pages.
    std::vector<std::string> Print(const std::string& before = "") {
        const std::string pdf = dir_ + "quote.pdf";
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = "-";
        // The lines in before run while nothing is chosen yet, and the printer has to be named
        // before print, which would otherwise ask for one.
        std::istringstream in(before + "command 300\npick D386\nenter\nprinter " + pdf +
                              "\nprint\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str();
        const std::vector<std::string> pages = PdfPages(pdf);
        // The page count the program reports is held against the pages read back from the file, so
        // a blank page or a lost one shows up as a difference.
        EXPECT_NE(
            out.str().find("printed: " + pdf + ": " + std::to_string(pages.size()) + " pages\n"),
            std::string::npos)
            << out.str();
        return pages;
    }

    TempDir data_{"zemo-pdf"};
    // Initialised from data_, so it has to stay declared after it. File names are appended to it
    // directly.
    const std::string dir_ = data_.path();
    int lastLine_ = 0;
};

TEST_F(PdfPrintTest, TheFirstPageHoldsTitleCustomerSundriesAndColumnHeadings) {
    Data(1);
    const std::vector<std::string> pages =
        Print("customer 1 Q-42\ncustomer 2 \"Müller & Söhne\"\n");
    ASSERT_EQ(pages.size(), 1u);
    const std::string& p = pages[0];
    const int title = LineOf(p, "Configuration Quotation");
    ASSERT_GE(title, 0) << p;
    // The layout is checked by distance from the title: Config Id two lines below, Pricing five,
    // the column headings nine and the first item eleven.
    EXPECT_EQ(LineOf(p, "Config Id:"), title + 2) << p;
    EXPECT_TRUE(InOneLine(p, {"Config Id:", "Q-42"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Customer Name:", "Müller & Söhne"})) << p;
    EXPECT_EQ(LineOf(p, "Pricing:"), title + 5) << p;
    EXPECT_TRUE(InOneLine(p, {"Pricing:", "List prices"})) << p;
    // The date comes from SOURCE_DATE_EPOCH, which SetUp sets to 0.
    EXPECT_TRUE(InOneLine(p, {"Free slots:", "0", "Date:", "Jan 01 1970"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Prices of:", "Version:", "v2.00W"})) << p;
    const int heads = LineOf(p, "Description");
    EXPECT_EQ(heads, LineOf(p, "Pricing:") + 4) << p;
    EXPECT_TRUE(InOneLine(p, {"Part No", "Description", "Unit Price", "Qty", "Total Price"})) << p;
    EXPECT_EQ(LineOf(p, "D386"), heads + 2) << p;
    EXPECT_TRUE(InOneLine(p, {"D386", "Desktop 386", "1,000.00", "1", "1,000.00"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Total", "1,000.00"})) << p;
    EXPECT_GT(LineOf(p, "Thank you for your enquiry."), LineOf(p, "Feature 1") + 2) << p;
}

TEST_F(PdfPrintTest, ALongConfigurationRepeatsTitleAndHeadingsOnPageTwo) {
    // Page 1 holds the items from line 9 up to lastLine - 6.
    const int onFirst = lastLine_ - 14;
    // The desktop takes one of the onFirst places. With lastLine_ at 59, onFirst is 45: page 1
    // ends with Feature 44, and Features 45 to 50 go to page 2.
    Data(onFirst + 5);
    const std::vector<std::string> pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_GE(LineOf(pages[0], "Feature " + std::to_string(onFirst - 1)), 0);
    EXPECT_EQ(LineOf(pages[0], "Feature " + std::to_string(onFirst)), -1);
    const std::string& p2 = pages[1];
    const int title = LineOf(p2, "Configuration Quotation");
    ASSERT_GE(title, 0) << p2;
    EXPECT_EQ(LineOf(p2, "Unit Price"), title + 2) << p2;
    // The customer and pricing block belongs to page 1 alone; only the title and the column
    // headings are repeated.
    EXPECT_EQ(LineOf(p2, "Pricing:"), -1) << p2;
    // Title on line 1, headings on line 3, the rule on line 4, the first item on line 5.
    EXPECT_EQ(LineOf(p2, "Feature " + std::to_string(onFirst)), title + 4) << p2;
    EXPECT_GE(LineOf(p2, "Thank you for your enquiry."), 0) << p2;
}

// With lastLine_ at 59 there are 41 features and the desktop, 42 items where page 1 has room for
// 45. The list itself fits, so it is the closing lines alone that force the second page.
TEST_F(PdfPrintTest, ClosingLinesNearTheBottomMoveToANewPage) {
    // The total falls within ten lines of the last: the closing lines go to page 2.
    Data(lastLine_ - 18);
    const std::vector<std::string> pages = Print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_GE(LineOf(pages[0], "Total"), 0);
    EXPECT_EQ(LineOf(pages[0], "Thank you"), -1);
    const std::string& p2 = pages[1];
    EXPECT_GE(LineOf(p2, "Configuration Quotation"), 0) << p2;
    EXPECT_GE(LineOf(p2, "Unit Price"), 0) << p2;
    EXPECT_GT(LineOf(p2, "Thank you for your enquiry."), LineOf(p2, "Unit Price")) << p2;
    // No item may be carried over with the closing lines, though the title and column headings are
    // printed again above them.
    EXPECT_EQ(LineOf(p2, "Feature"), -1) << p2;
}

TEST_F(PdfPrintTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    Data(0);
    RunOptions options;
    options.dataDirectory = dir_;
    options.scriptPath = "-";
    // The folder "missing" does not exist, so the file cannot be created. The final ok answers the
    // error box; with it answered, the run still ends with 0.
    std::istringstream in("command 300\npick D386\nenter\nprinter " + dir_ +
                          "/missing/quote.pdf\nprint\nok\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("box: Error: Could not print\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("printed:"), std::string::npos);
    // The failed print must not create the folder either.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "missing"));
}

}  // namespace
}  // namespace zemo
