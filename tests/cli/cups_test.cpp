// `zemo run` printing on a CUPS queue: the test runs inside a private scheduler with a cups-pdf
// queue (scripts/cups-private.sh), whose PDF files show what the queue made of the job. It is
// compared with the same quotation printed straight to a PDF file as a reader sees both: the
// page count and size, every word and its place, and the ink's bounding box; so the installed
// fonts do not matter, only that the job carries its own.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/pdf_reader.h"
#include "cli/run.h"
#include "platform/cups/cups_queue.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

class CupsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* queue = std::getenv("ZEMO_CUPS_QUEUE");
        const char* out = std::getenv("ZEMO_CUPS_OUT");
        if (!queue || !out)
            GTEST_SKIP() << "not run under scripts/cups-private.sh";
        queue_ = queue;
        out_ = out;
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        ::setenv("PAPERSIZE", "a4", 1);
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        // Enough lines for three pages.
        for (int i = 1; i <= 130; ++i) b.Text(sys, "Feature " + std::to_string(i));
        b.Heading(1, "Configuration Quotation");
        b.Heading(8, "Description");
        b.Heading(12, "Total");
        b.Heading(13, "Thank you for your enquiry.");
        ASSERT_TRUE(data_.WriteDataFiles(b.Build(), "D386        1000.00\r\n")) << b.error();
    }
    struct Outcome {
        int rc;
        std::string out, err;
    };
    Outcome Run(const std::string& script) {
        RunOptions options;
        options.dataDirectory = dir_;
        options.scriptPath = "-";
        std::istringstream in(script);
        std::ostringstream out, err;
        const int rc = RunScript(options, in, out, err);
        return {rc, out.str(), err.str()};
    }
    // The queue's PDF, once the job is done (the file is there and the queue empty).
    std::string QueuedPdf() {
        for (int i = 0; i < 300; ++i) {
            std::string pdf;
            for (const auto& e : std::filesystem::directory_iterator(out_))
                if (e.path().extension() == ".pdf")
                    pdf = e.path().string();
            if (!pdf.empty() && Output("lpstat -o '" + queue_ + "'").empty())
                return pdf;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }

    std::string queue_, out_;
    TempDir data_{"zemo-cups"};
    const std::string dir_ = data_.path();
};

TEST_F(CupsRunTest, AJobToTheQueueGivesTheQuotationAsTheFileDeviceDrawsIt) {
    bool listed = false;
    for (const PrinterEntry& p : CupsQueues()) listed |= p.name == queue_;
    EXPECT_TRUE(listed) << queue_;
    const std::string straight = dir_ + "straight.pdf";
    const Outcome r = Run("customer 1 Q-42\ncommand 300\npick D386\nenter\nprinter " + queue_ +
                          "\nprint\nprinter " + straight + "\nprint\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("printed: " + queue_ + ": 3 pages\n"), std::string::npos) << r.out;
    const std::string queued = QueuedPdf();
    ASSERT_FALSE(queued.empty()) << "no PDF from the queue in " << out_;

    EXPECT_EQ(PdfInfo(queued, "Pages"), "3");
    EXPECT_NE(PdfInfo(queued, "Page size").find("595"), std::string::npos)
        << PdfInfo(queued, "Page size");
    const std::vector<Word> got = Words(queued);
    const std::vector<Word> want = Words(straight);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].page, want[i].page) << i;
        EXPECT_EQ(got[i].text, want[i].text) << i;
        // Within half a millimetre: the queue rounds the paper to whole points.
        EXPECT_NEAR(got[i].xMin, want[i].xMin, 1.5) << want[i].text;
        EXPECT_NEAR(got[i].yMin, want[i].yMin, 1.5) << want[i].text;
    }
    const std::vector<std::string> pages = PdfPages(queued);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(InOneLine(pages[2], {"Q-42", "Page 3 of 3"})) << pages[2];
    for (int page = 1; page <= 3; ++page) {
        const InkBox a = PageInk(queued, page, 50, dir_ + "queued");
        const InkBox b = PageInk(straight, page, 50, dir_ + "straight");
        EXPECT_GE(a.left, 0) << "page " << page;
        EXPECT_NEAR(a.left, b.left, 2) << "page " << page;
        EXPECT_NEAR(a.top, b.top, 2) << "page " << page;
        EXPECT_NEAR(a.right, b.right, 2) << "page " << page;
        EXPECT_NEAR(a.bottom, b.bottom, 2) << "page " << page;
    }
}

TEST_F(CupsRunTest, AQueueThatDoesNotExistIsAScriptErrorNamingTheQueues) {
    const Outcome r = Run("printer Nowhere\n");
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("there is no printer 'Nowhere'; the printers are '" + queue_ + "'"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace zemo
