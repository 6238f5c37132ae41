// Printing a quotation to a PDF file and a text file through `zemo run`: the PDF read back
// with pdftotext and pdfinfo, the text file compared line for line with the positions of the
// printed quotation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/pdf_reader.h"
#include "cli/run.h"
#include "platform/pdf/pdf_device.h"
#include "platform/textfile/text_device.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// A desktop whose choice brings `extraLines` text lines, the quotation's headings and two
// closing lines; the script chooses it and prints to a PDF file.
class PdfPrintTest : public ::testing::Test {
  protected:
    // Everything that could change the output from one machine to the next is pinned before each
    // test: an epoch of 0 makes the printed date "Jan 01 1970", the print server is a socket path
    // in the temporary folder that no test creates, and the paper is A4 unless a test changes it.
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        ::setenv("CUPS_SERVER", (dir_ + "no-cups.sock").c_str(), 1);
        ::setenv("PAPERSIZE", "a4", 1);
    }

    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(data_.Write(name, text));
    }
    // The catalogue holds one system, D386, with the texts hanging from it, so choosing it gives 1
    // + `extraLines` configuration lines. Each call writes the data files anew, so a test may call
    // it repeatedly, but it has to come before the script that reads them.
    void Data(int extraLines) {
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        for (int i = 1; i <= extraLines; ++i) b.Text(sys, "Feature " + std::to_string(i));
        // The tests look for these strings in the printed pages, so a heading changed here has to
        // be changed in their expectations and in ExpectedPages too. 13 and 14 are the two closing
        // lines.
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
        // The price is stored plain as 1000.00; the pages show it with a separator, as "1,000.00".
        ASSERT_TRUE(data_.WriteDataFiles(b.Build(), "D386        1000.00\r\n")) << b.error();
    }
    // Runs `script` after the system is chosen; returns the PDF's pages.
    std::vector<std::string> Print(const std::string& before = "") {
        const std::string pdf = dir_ + "quote.pdf";
        RunOptions options;
        options.dataDirectory = dir_;
        // With "-" the script comes from the stream handed to RunScript, not from a file.
        options.scriptPath = "-";
        // `before` runs ahead of the choice of the system, so each of its lines needs its own
        // newline at the end.
        std::istringstream in(before + "command 300\npick D386\nenter\nprinter " + pdf +
                              "\nprint\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str();
        const std::vector<std::string> pages = PdfPages(pdf);
        // PdfPages drops pages without text, so this also fails when a blank page was printed and
        // counted.
        EXPECT_NE(
            out.str().find("printed: " + pdf + ": " + std::to_string(pages.size()) + " pages\n"),
            std::string::npos)
            << out.str();
        return pages;
    }

    // `data_` has to stay declared before `dir_`, which is initialised from it. File names are
    // appended to `dir_` without a separator, so it must end in a slash.
    TempDir data_{"zemo-pdf"};
    const std::string dir_ = data_.path();
};

// Lines are compared relative to the title, since only the distances matter here. With the title
// on line t, the two customer lines are t + 2 and t + 3, the sundries t + 5 to t + 7, the column
// headings t + 9 and the system t + 11.
TEST_F(PdfPrintTest, TheFirstPageHoldsTitleCustomerSundriesAndColumnHeadings) {
    Data(1);
    const std::vector<std::string> pages =
        Print("customer 1 Q-42\ncustomer 2 \"Müller & Söhne\"\n");
    // Stops the test here, as `pages[0]` below needs a page.
    ASSERT_EQ(pages.size(), 1u);
    const std::string& p = pages[0];
    const int title = LineOf(p, "Configuration Quotation");
    ASSERT_GE(title, 0) << p;
    EXPECT_EQ(LineOf(p, "Config Id:"), title + 2) << p;
    EXPECT_TRUE(InOneLine(p, {"Config Id:", "Q-42"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Customer Name:", "Müller & Söhne"})) << p;
    EXPECT_EQ(LineOf(p, "Pricing:"), title + 5) << p;
    EXPECT_TRUE(InOneLine(p, {"Pricing:", "List prices"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Free slots:", "0", "Date:", "Jan 01 1970"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Prices of:", "Version:", "v2.00W"})) << p;
    const int heads = LineOf(p, "Description");
    EXPECT_EQ(heads, LineOf(p, "Pricing:") + 4) << p;
    EXPECT_TRUE(InOneLine(p, {"Part No", "Description", "Unit Price", "Qty", "Total Price"})) << p;
    EXPECT_EQ(LineOf(p, "D386"), heads + 2) << p;
    // InOneLine searches for each word after the end of the one before, so the price must occur
    // twice with the quantity between. Without a quantity, "1" would match the start of the total,
    // and the last "1,000.00" would not be found.
    EXPECT_TRUE(InOneLine(p, {"D386", "Desktop 386", "1,000.00", "1", "1,000.00"})) << p;
    EXPECT_TRUE(InOneLine(p, {"Total", "1,000.00"})) << p;
    // The total stands two lines below the last configuration line, so the closing lines must come
    // after that.
    EXPECT_GT(LineOf(p, "Thank you for your enquiry."), LineOf(p, "Feature 1") + 2) << p;
}

// The target lies in a folder that does not exist. The failure appears as a message box, which the
// script's last line answers, and the run itself still returns 0, so only the output tells that
// nothing was printed.
TEST_F(PdfPrintTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    Data(0);
    RunOptions options;
    options.dataDirectory = dir_;
    options.scriptPath = "-";
    std::istringstream in("command 300\npick D386\nenter\nprinter " + dir_ +
                          "/missing/quote.pdf\nprint\nok\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(options, in, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("box: Error: Could not print\n"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("printed:"), std::string::npos);
    // The folder itself must not have been created either, which also rules out a file in it.
    EXPECT_FALSE(std::filesystem::exists(dir_ + "missing"));
}

// The pages of a quotation as the printed layout places its texts: an 80-column page of
// `lastLine` + 1 lines, with `configLines` configuration lines (the system, then the text lines
// "Feature 1"...) and the footer with the configuration id "Q-42".
std::vector<std::vector<std::string>> ExpectedPages(int lastLine, int configLines) {
    std::vector<std::vector<std::string>> pages;
    // Writes on the newest page only, so page() has to come first. A line grows with blanks just
    // as far as the text needs, and text already there is overwritten.
    auto put = [&](int line, int column, const std::string& text) {
        std::string& s = pages.back()[static_cast<size_t>(line)];
        if (s.size() < column + text.size())
            s.resize(column + text.size(), ' ');
        s.replace(static_cast<size_t>(column), text.size(), text);
    };
    // `end` is the column after the last character: "1,000.00" with end 57 fills columns 49 to 56.
    auto right = [&](int line, int end, const std::string& text) {
        put(line, end - static_cast<int>(text.size()), text);
    };
    // The last line used on the current page; the lambdas below move it.
    int y = 1;
    auto heads = [&] {
        y += 2;
        put(y, 2, "Part No");
        put(y, 23, "Description");
        put(y, 48, "Unit Price");
        put(y, 60, "Qty");
        put(y, 68, "Total Price");
        y += 1;
        put(y, 0, std::string(79, '-'));
    };
    // Every page repeats the title, but the customer lines and sundries are put on the first page
    // only, outside this lambda.
    auto page = [&] {
        pages.emplace_back(static_cast<size_t>(lastLine + 1));
        y = 1;
        put(1, 27, "Configuration Quotation");
    };
    page();
    put(3, 0, "Config Id:");
    put(3, 20, "Q-42");
    y = 3 + 2;
    put(y, 0, "Pricing:");
    put(y, 23, "List prices");
    put(++y, 0, "Free slots:");
    if (configLines > 0)
        put(y, 23, "0");
    put(y, 46, "Date:");
    put(y, 67, "Jan 01 1970");
    put(++y, 0, "Prices of:");
    put(y, 46, "Version:");
    put(y, 67, "v2.00W");
    heads();
    for (int k = 0; k < configLines; ++k) {
        // Tested before the line is placed, so the lowest configuration line is `lastLine` - 6.
        // That gives the first page room for `lastLine` - 16 lines and each later page for
        // `lastLine` - 10.
        if (y >= lastLine - 6) {
            page();
            heads();
        }
        ++y;
        if (k == 0) {
            put(y, 0, "D386");
            put(y, 15, "Desktop 386");
            right(y, 57, "1,000.00");
            put(y, 60, "1");
            right(y, 79, "1,000.00");
        } else {
            put(y, 15, "Feature " + std::to_string(k));
        }
    }
    // The total follows the same limit as a configuration line and can open a page of its own.
    if (y >= lastLine - 6) {
        page();
        heads();
    }
    y += 2;
    put(y, 48, "Total");
    right(y, 79, configLines > 0 ? "1,000.00" : "0.00");
    // `y` is the total's line here. The closing block takes nine lines after a blank one, so a
    // total on `lastLine` - 11 still leaves room for it, ending on `lastLine` - 1, while one on
    // `lastLine` - 10 does not.
    if (y >= lastLine - 10) {
        page();
        heads();
    }
    y += 2;
    put(y, 5, "Thank you for your enquiry.");
    put(y + 1, 5, "Valid for 30 days.");
    // Footers come last because "of M" needs the final number of pages.
    for (size_t p = 0; p < pages.size(); ++p) {
        put(lastLine, 0, "Q-42");
        pages[p][static_cast<size_t>(lastLine)].clear();
        std::string& footer = pages[p][static_cast<size_t>(lastLine)];
        const std::string number =
            "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
        // The footer is 79 characters wide: "Page 1 of 3" has 11, so 64 blanks go between it and
        // the id.
        footer = "Q-42" + std::string(static_cast<size_t>(79 - 4) - number.size(), ' ') + number;
    }
    return pages;
}

// The page cases, each printed on the text file device and on the PDF device. A case's
// configuration lines are given against the page's last line L: with the id filled in, the
// closing lines end on line L - 1 with L - 23 lines, and move to a new page with one more.
TEST_F(PdfPrintTest, PageCasesOnTheTextAndThePdfDevice) {
    struct Case {
        const char* what;
        int linesBeforeLast;  // configuration lines = lastLine + this; none chosen when < -100
        int twice = 1;        // lastLine counted this many times
        size_t pages;
    };
    const std::vector<Case> cases = {
        {"an empty configuration", -1000, 1, 1},
        {"exactly one full page", -23, 1, 1},
        {"closing lines moved to a new page", -22, 1, 2},
        {"three pages", -3, 2, 3},
    };
    const int textLast = TextPrintDevice::kLines - 1;
    for (const std::string paper : {"a4", "letter"}) {
        // libpaper's file names the paper, as /etc/papersize does.
        ::unsetenv("PAPERSIZE");
        // PAPERSIZE goes before this file, so it has to be unset for the file to count.
        ASSERT_TRUE(data_.Write("papersize", paper + "\n"));
        ::setenv("PAPERCONF", (dir_ + "papersize").c_str(), 1);
        // Created after the environment is set, so that it takes the paper under test. It supplies
        // the measurements from which the PDF page's line count is worked out.
        PdfPrintDevice probe(dir_ + "probe.pdf");
        ASSERT_EQ(probe.paper().name, paper);
        const TextMetrics tm = probe.GetTextMetrics();
        const int lh = tm.height + tm.externalLeading;
        // 12 mm in device dots, rounded up so that the margin is never narrower.
        const int edge = static_cast<int>(std::ceil(12 * PdfPrintDevice::kDpi / 25.4));
        // Whole lines between the two margins, less one because lines count from 0.
        const int pdfLast = (probe.PageHeight() - 2 * edge) / lh - 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + paper);
            for (const int last : {textLast, pdfLast}) {
                const int lines = c.linesBeforeLast < -100 ? 0 : c.twice * last + c.linesBeforeLast;
                // The system itself is the first configuration line, so one text fewer is needed;
                // the empty case must not go below 0.
                Data(std::max(0, lines - 1));
                // The id is given with trailing blanks, which must not reach the output: the
                // expected text ends its line right after "Q-42".
                std::string script = "customer 1 \"Q-42  \"\n";
                if (lines > 0)
                    script += "command 300\npick D386\nenter\n";
                // The last line number alone tells the devices apart, which relies on their pages
                // having different line counts.
                const bool text = last == textLast;
                const std::string file = dir_ + (text ? "quote.txt" : "quote.pdf");
                script += "printer " + file + "\nprint\n";
                RunOptions options;
                options.dataDirectory = dir_;
                options.scriptPath = "-";
                std::istringstream in(script);
                std::ostringstream out, err;
                ASSERT_EQ(RunScript(options, in, out, err), 0) << err.str();
                EXPECT_NE(out.str().find("printed: " + file + ": " + std::to_string(c.pages) +
                                         " pages\n"),
                          std::string::npos)
                    << out.str();
                if (text) {
                    if (paper != "a4")
                        continue;  // the text device's page is its own
                    const std::vector<std::vector<std::string>> expected =
                        ExpectedPages(last, lines);
                    // Checks the model against the case table before the file is compared with it.
                    ASSERT_EQ(expected.size(), c.pages);
                    // The full page's nine closing lines reach the line above the footer.
                    if (c.linesBeforeLast == -23) {
                        EXPECT_EQ(expected[0][static_cast<size_t>(last - 9)],
                                  "     Thank you for your enquiry.");
                    }
                    // Every line of the page is written, empty ones included, without trailing
                    // blanks. Form feeds stand between pages, with none after the last.
                    std::string want;
                    for (size_t p = 0; p < expected.size(); ++p) {
                        if (p > 0)
                            want += '\f';
                        for (std::string l : expected[p]) {
                            while (!l.empty() && l.back() == ' ') l.pop_back();
                            want += l + "\n";
                        }
                    }
                    const std::optional<Bytes> got = ReadWholeFile(file);
                    ASSERT_TRUE(got);
                    EXPECT_EQ(std::string(got->begin(), got->end()), want);
                    continue;
                }
                EXPECT_EQ(PdfInfo(file, "Pages"), std::to_string(c.pages));
                EXPECT_NE(PdfInfo(file, "Page size").find(paper == "a4" ? "(A4)" : "(letter)"),
                          std::string::npos)
                    << PdfInfo(file, "Page size");
                // Every page's last line: the id at column 0, "Page N of M" ending at 79 cw,
                // the 80 columns centred on the sheet; the text 12 mm or more off the edges.
                const std::vector<Word> words = Words(file);
                const double pageWidth = probe.paper().widthPt;
                // 6 points a column. On Letter, 612 points wide, the left edge is at 66 and column
                // 79 at 66 + 474 = 540.
                const double cw = 480.0 / 80;
                const double left = (pageWidth - 480.0) / 2;
                for (size_t p = 1; p <= c.pages; ++p) {
                    std::optional<Word> id, of;
                    double top = 1e9, bottom = 0;
                    for (const Word& w : words) {
                        if (w.page != static_cast<int>(p))
                            continue;
                        top = std::min(top, w.yMin);
                        bottom = std::max(bottom, w.yMax);
                        // The first page also shows the id beside "Config Id:", so the lowest one
                        // is taken; y grows down the page.
                        if (w.text == "Q-42" && (!id || w.yMin > id->yMin))
                            id = w;
                        // The last match wins, which relies on the footer coming last among the
                        // page's words. Earlier ones may match too, such as the quantity "1" on a
                        // single page, the "2" of "Feature 2", or the page number itself on the
                        // last page.
                        if (w.text == std::to_string(c.pages))
                            of = w;
                    }
                    ASSERT_TRUE(id && of) << "page " << p;
                    EXPECT_NEAR(id->xMin, left, 0.5) << "page " << p;
                    EXPECT_NEAR(of->xMax, left + 79 * cw, 0.5) << "page " << p;
                    EXPECT_NEAR(of->yMin, id->yMin, 0.5) << "page " << p;
                    // 12 mm is about 34 points.
                    EXPECT_GE(top, 12 / 25.4 * 72) << "page " << p;
                    EXPECT_LE(bottom, probe.paper().heightPt - 12 / 25.4 * 72) << "page " << p;
                }
                const std::vector<std::string> pages = PdfPages(file);
                ASSERT_EQ(pages.size(), c.pages);
                for (size_t p = 0; p < pages.size(); ++p)
                    EXPECT_TRUE(InOneLine(pages[p], {"Q-42", "Page " + std::to_string(p + 1) +
                                                                 " of " + std::to_string(c.pages)}))
                        << pages[p];
                // The closing lines belong on the last page, also when they had to move there
                // alone.
                EXPECT_GE(LineOf(pages.back(), "Valid for 30 days."), 0) << pages.back();
            }
        }
    }
    ::unsetenv("PAPERCONF");
    ::setenv("PAPERSIZE", "a4", 1);
}

// The paper a PDF file is printed on: --paper, else libpaper's (PAPERSIZE, PAPERCONF's file),
// else the locale's, which is A4 in the C locale.
TEST_F(PdfPrintTest, ThePaperComesFromTheOptionOrTheMachine) {
    ASSERT_TRUE(data_.Write("letter", "letter\n"));
    struct Case {
        const char* papersize;  // nullptr: unset
        const char* paperconf;
        std::optional<std::string> option;
        std::string expected;
    };
    // A missing file and an unknown paper name both fall through to the locale's A4. Where an
    // option is given it contradicts PAPERSIZE, so the result shows which of them won.
    const std::vector<Case> cases = {
        {"letter", nullptr, std::nullopt, "letter"}, {nullptr, "letter", std::nullopt, "letter"},
        {nullptr, "missing", std::nullopt, "a4"},    {"letter", nullptr, "a4", "a4"},
        {"a4", nullptr, "letter", "letter"},         {"no-such-paper", nullptr, std::nullopt, "a4"},
    };
    for (const Case& c : cases) {
        // The environment outlives a round of the loop, so each variable is either set or
        // explicitly unset.
        if (c.papersize)
            ::setenv("PAPERSIZE", c.papersize, 1);
        else
            ::unsetenv("PAPERSIZE");
        if (c.paperconf)
            ::setenv("PAPERCONF", (dir_ + c.paperconf).c_str(), 1);
        else
            ::unsetenv("PAPERCONF");
        ::setenv("LC_ALL", "C", 1);
        // SystemPaper knows nothing of the option, so it is compared only where none is given.
        if (!c.option) {
            EXPECT_EQ(SystemPaper().name, c.expected)
                << (c.papersize ? c.papersize : "-") << " " << (c.paperconf ? c.paperconf : "-");
        }
        Data(0);
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = "-";
        // Left unset otherwise, so that the machine's paper decides.
        if (c.option)
            options.paper = FindPaper(*c.option);
        // No system is chosen: an empty quotation still prints a page, which is enough to read its
        // size.
        std::istringstream in("printer " + dir_ + "q.pdf\nprint\n");
        std::ostringstream out, err;
        ASSERT_EQ(RunScript(options, in, out, err), 0) << err.str();
        const std::string size = PdfInfo(dir_ + "q.pdf", "Page size");
        EXPECT_NE(size.find(c.expected == "a4" ? "(A4)" : "(letter)"), std::string::npos)
            << size << " for " << c.expected;
    }
    ::unsetenv("PAPERCONF");
    ::unsetenv("LC_ALL");
    ::setenv("PAPERSIZE", "a4", 1);
}

// The paper chosen in the printer dialog goes before --paper, for that printer and the next.
TEST_F(PdfPrintTest, ThePrinterDialogsPaperOverridesTheOption) {
    Data(0);
    RunOptions options;
    options.dataDirectory = dir_;
    options.scriptPath = "-";
    // A4 on purpose, so that Letter in the files can only come from the dialog.
    options.paper = FindPaper("a4");
    // The PDF file device is the first printer (no queues answer here); paper 3 is Letter.
    std::istringstream in("command 226\nselect 269 1\nselect 267 3\nok\nprint\nfile " + dir_ +
                          "chosen.pdf\nprinter " + dir_ + "next.pdf\nprint\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunScript(options, in, out, err), 0) << err.str() << out.str();
    // PdfInfo skips the blanks after the colon and stops at the line's end, so the whole value can
    // be compared. Letter is 8.5 by 11 inches, at 72 points an inch 612 by 792.
    EXPECT_EQ(PdfInfo(dir_ + "chosen.pdf", "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(PdfInfo(dir_ + "next.pdf", "Page size"), "612 x 792 pts (letter)");
}

}  // namespace
}  // namespace zemo
