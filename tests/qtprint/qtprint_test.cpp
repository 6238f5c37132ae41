// The desktop's print devices and help window: a quotation printed to a PDF file and to a
// CUPS queue (when the test runs under scripts/cups-private.sh), the printer list holding that
// queue, and the help window following links. The queue's PDF is compared with a straight one
// as a reader sees both, so the fonts installed on the machine do not matter.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/pdf_reader.h"
#include "commands/session.h"
#include "help/helplibrary.h"
#include "platform/cups/cups_queue.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "platform/pdf/pdf_device.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/print/qtprint.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

// A scripted host whose printers are the desktop's: the CUPS queues, then the PDF file device,
// whose file dialog gives `pdfPath` (empty: cancelled).
class DesktopPrintUi : public HeadlessUi {
  public:
    using HeadlessUi::HeadlessUi;
    std::vector<PrinterEntry> Printers() const override {
        return QtPrinters(&LinkedPrintBackend());
    }
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port,
                                          const std::optional<PaperSize>& paper) override {
        return CreateQtPrintDevice(
            &LinkedPrintBackend(), driver, device, port,
            [this](const FileDialogParams&) -> std::optional<std::string> {
                if (pdfPath.empty())
                    return std::nullopt;
                return pdfPath;
            },
            paper);
    }
    std::string pdfPath;
};

class QtPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        ::setenv("PAPERSIZE", "letter", 1);
        CatalogueBuilder b;
        auto sys = b.Record(0, 300, "D386", "Desktop 386");
        b.Text(sys, "Four megabytes of memory");
        b.Heading(1, "Configuration Quotation");
        b.Heading(8, "Description");
        b.Heading(12, "Total");
        b.Heading(13, "Thank you for your enquiry.");
        ASSERT_TRUE(data_.WriteDataFiles(b.Build(), "D386        1000.00\r\n")) << b.error();
    }
    void TearDown() override { program_.reset(); }
    // Starts with the system chosen; `answers` then answer the printer dialog and boxes.
    void Start(const std::string& answers) {
        ScriptError e;
        script_ = Script::Parse("pick D386\nenter\n" + answers, e);
        ASSERT_TRUE(script_) << e.why;
        ui_ = std::make_unique<DesktopPrintUi>(events_, &*script_);
        program_ = std::make_unique<Program>(*ui_, env_, windows_);
        session_ = &program_->session();
        SessionOptions options;
        options.dataDirectory = dir_;
        ASSERT_EQ(program_->Start(options), 0);
        program_->Command(300);
        windows_.PaintInvalid();
        ASSERT_EQ(session_->areas().curline, 2);
    }
    TempDir data_{"zemo-qtprint"};
    const std::string dir_ = data_.path();
    std::ostringstream out_;
    EventLog events_{out_};
    std::optional<Script> script_;
    std::unique_ptr<DesktopPrintUi> ui_;
    ProcessEnvironment env_;
    HeadlessWindowSystem windows_;
    std::unique_ptr<Program> program_;
    Session* session_ = nullptr;
};

// The list position of printer `name` among the desktop's printers, from 1; 0 when missing.
size_t Position(const std::string& name) {
    const std::vector<PrinterEntry> list = QtPrinters(&LinkedPrintBackend());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return i + 1;
    return 0;
}

TEST_F(QtPrintTest, ThePdfFileDevicePrintsTheQuotation) {
    const size_t pdf = Position("PDF file");
    ASSERT_EQ(pdf + 1, QtPrinters(&LinkedPrintBackend()).size());  // the file devices come last
    EXPECT_EQ(QtPrinters(&LinkedPrintBackend())[pdf - 1].value, "PDF,FILE:");
    EXPECT_EQ(QtPrinters(&LinkedPrintBackend()).back().value, "TXT,FILE:");
    Start("select 269 " + std::to_string(pdf) + "\npress 402\n");
    ui_->pdfPath = dir_ + "quote.pdf";
    session_->Command(224);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "quote.pdf")) << out_.str();
    const std::string text = Output("pdftotext -layout '" + dir_ + "quote.pdf' -");
    EXPECT_NE(text.find("Configuration Quotation"), std::string::npos) << text;
    EXPECT_NE(text.find("Desktop 386"), std::string::npos) << text;
    EXPECT_NE(text.find("Four megabytes of memory"), std::string::npos) << text;
    EXPECT_NE(text.find("Thank you for your enquiry."), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    EXPECT_NE(Output("pdfinfo '" + dir_ + "quote.pdf'").find("ZEMO Configuration"),
              std::string::npos);
    // The machine's paper (PAPERSIZE), the 80 columns centred on it: the title starts at
    // column 27 of 80 and "Page 1 of 1" ends at column 79.
    EXPECT_EQ(PdfInfo(dir_ + "quote.pdf", "Page size"), "612 x 792 pts (letter)");
    double titleLeft = 0, footerRight = 0;
    for (const Word& w : Words(dir_ + "quote.pdf")) {
        if (w.text == "Configuration")
            titleLeft = w.xMin;
        if (w.text == "1" && w.yMin > 700)
            footerRight = w.xMax;
    }
    const double cw = (footerRight - titleLeft) / (79 - 27);
    EXPECT_NEAR(titleLeft - 27 * cw, 612 - (titleLeft - 27 * cw) - 80 * cw, 1.0);
    // No temporary file is left beside it; a cancelled file dialog prints nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4);
    std::filesystem::remove(dir_ + "quote.pdf");
    ui_->pdfPath.clear();
    session_->Command(224);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "quote.pdf"));
    EXPECT_EQ(out_.str(), "dialog 259:\ndialog 268:\n");
}

TEST_F(QtPrintTest, TheCupsQueueIsListedAndAJobToItGivesThePdf) {
    const char* queue = std::getenv("ZEMO_CUPS_QUEUE");
    const char* outDir = std::getenv("ZEMO_CUPS_OUT");
    if (!queue || !outDir)
        GTEST_SKIP() << "not run under scripts/cups-private.sh";
    const size_t k = Position(queue);
    ASSERT_GT(k, 0u) << "the desktop's printer list lacks " << queue;
    EXPECT_EQ(QtPrinters(&LinkedPrintBackend())[k - 1].value, std::string("CUPS,") + queue + ":");
    Start("select 269 " + std::to_string(k) + "\npress 402\n");
    session_->Command(224);
    EXPECT_EQ(session_->printer().szSelPtrName, queue);
    // The job is done when its PDF is there and the queue is empty.
    std::string pdf;
    for (int i = 0; i < 200 && pdf.empty(); ++i) {
        for (const auto& e : std::filesystem::directory_iterator(outDir))
            if (e.path().extension() == ".pdf")
                pdf = e.path().string();
        if (!pdf.empty() && !Output(std::string("lpstat -o ") + queue).empty())
            pdf.clear();
        if (pdf.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF from the queue in " << outDir;
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(PdfInfo(pdf, "Title").find("ZEMO Configuration"), std::string::npos);
    // What a reader sees of the queue's page against the same quotation printed straight to a
    // PDF file on the queue's paper: the same words in the same places, the same ink. The job
    // carries its font, so the fonts of the machine do not matter.
    const std::optional<PaperSize> paper = CupsQueuePaper(queue, nullptr);
    ASSERT_TRUE(paper);
    const std::string reference = dir_ + "reference.pdf";
    PdfPrintDevice direct(reference, *paper);
    ASSERT_EQ(direct.StartDoc(kPrintDocName), 1);
    ASSERT_EQ(session_->print().PrintConfiguration(direct), 1);
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Configuration Quotation"), std::string::npos) << text;
    EXPECT_NE(text.find("Desktop 386"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos) << text;
    const std::vector<Word> got = Words(pdf);
    const std::vector<Word> want = Words(reference);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text);
        // Within half a millimetre: the queue rounds the paper to whole points.
        EXPECT_NEAR(got[i].xMin, want[i].xMin, 1.5) << want[i].text;
        EXPECT_NEAR(got[i].yMin, want[i].yMin, 1.5) << want[i].text;
    }
    const InkBox a = PageInk(pdf, 1, 50, dir_ + "queued");
    const InkBox b = PageInk(reference, 1, 50, dir_ + "straight");
    EXPECT_GE(b.left, 0);
    EXPECT_NEAR(a.left, b.left, 2);
    EXPECT_NEAR(a.top, b.top, 2);
    EXPECT_NEAR(a.right, b.right, 2);
    EXPECT_NEAR(a.bottom, b.bottom, 2);
}

TEST(HelpWindowTest, PanelsShowAndLinksAreFollowed) {
    const TempDir temp("zemo-qthelp");
    ASSERT_TRUE(temp.ok());
    const std::string& dir = temp.path();
    const std::string help =
        "ZEMOHELP 1\n@panel #1 Extended help\nSee [[#722|the keys]] & more.\n"
        "@panel #722 Keys help\nCtrl+1 <presses> button 1.\n";
    ASSERT_TRUE(temp.Write("PRCP01.HLP", help));
    HelpWindow window(nullptr, "ZEMO Help Window");
    HelpFileLibrary library(dir, window);
    HelpInstanceData data;
    data.helpFile = "PRCP01.HLP";
    HelpInstance instance = 0;
    ASSERT_EQ(library.XHCREATEHELPINSTANCE(data, instance), 0u) << library.LastError();
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(1), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "ZEMO Help Window");
    EXPECT_EQ(window.shownKey(), "1");
    EXPECT_TRUE(window.browser()->toPlainText().contains("See the keys & more."));
    Q_EMIT window.browser()->anchorClicked(QUrl("help:722"));
    EXPECT_EQ(window.shownKey(), "722");
    EXPECT_TRUE(window.browser()->toPlainText().contains("Ctrl+1 <presses> button 1."));
    Q_EMIT window.browser()->anchorClicked(QUrl("https://example.invalid/"));
    EXPECT_EQ(window.shownKey(), "722");  // only the help file's own links are followed
    library.XHDESTROYHELPINSTANCE(instance);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(InfoCursor().pixmap().isNull());
}

// zemow's help window is made on the first panel shown, with the catalogue's words given when
// the instance was made; a start that shows no help has no window at all.
TEST(HelpWindowTest, TheDeferredWindowIsMadeOnTheFirstPanelWithTheWordsGivenBefore) {
    const TempDir temp("zemo-qthelp");
    ASSERT_TRUE(temp.ok());
    ASSERT_TRUE(temp.Write("PRCP01.HLP", "ZEMOHELP 1\n@panel #1 Extended help\nText.\n"));
    DeferredHelpWindow viewer(nullptr, "ZEMO Help Window");
    HelpFileLibrary library(temp.path(), viewer);
    HelpInstanceData data;
    data.helpFile = "PRCP01.HLP";
    data.title = "Hilfefenster";
    data.words.back = "&Zur\u00fcck";
    data.words.close = "&Schlie\u00dfen";
    HelpInstance instance = 0;
    ASSERT_EQ(library.XHCREATEHELPINSTANCE(data, instance), 0u) << library.LastError();
    viewer.CloseHelp();  // nothing to close yet
    EXPECT_EQ(viewer.window(), nullptr);
    library.XHCALLQRV(instance, kQrvShowPanel, HelpParam::Number(1), 0);
    ASSERT_NE(viewer.window(), nullptr);
    HelpWindow& window = *viewer.window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.shownKey(), "1");
    EXPECT_EQ(window.windowTitle(), "Hilfefenster");
    QStringList buttons;
    for (const QPushButton* b : window.findChildren<QPushButton*>()) buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("&Zur\u00fcck"), "&Index",
                                    QString::fromUtf8("&Schlie\u00dfen")}));
    library.XHDESTROYHELPINSTANCE(instance);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace zemo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
