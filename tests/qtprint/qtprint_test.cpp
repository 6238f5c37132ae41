// The desktop's print devices and help window: a quotation printed to a PDF file and to a
// CUPS queue (when the test runs under scripts/cups-private.sh), the printer list holding that
// queue, and the help window following links.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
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

#include "commands/session.h"
#include "help/helplibrary.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/headless/script.h"
#include "platform/qt/help/helpwindow.h"
#include "platform/qt/print/qtprint.h"
#include "publisher/builder.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

std::string Command(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    if (!pipe)
        return text;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
    ::pclose(pipe);
    return text;
}

// A grey image as pdftoppm writes it (binary PGM); empty when it cannot be read.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
};
Grey Raster(const std::string& pdf, const std::string& prefix) {
    Command("pdftoppm -r 40 -gray -singlefile '" + pdf + "' '" + prefix + "' 2>/dev/null");
    const std::optional<Bytes> bytes = ReadWholeFile(prefix + ".pgm");
    Grey g;
    if (!bytes)
        return g;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    std::string magic;
    int maxval = 0;
    in >> magic >> g.width >> g.height >> maxval;
    in.get();
    if (magic != "P5" || maxval != 255 || g.width <= 0 || g.height <= 0)
        return Grey{};
    g.pixels.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    in.read(g.pixels.data(), static_cast<std::streamsize>(g.pixels.size()));
    return in ? g : Grey{};
}
// The share of pixels that differ clearly between two images of the same size.
double Difference(const Grey& a, const Grey& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int d =
            static_cast<unsigned char>(a.pixels[i]) - static_cast<unsigned char>(b.pixels[i]);
        if (d > 96 || d < -96)
            ++differ;
    }
    return static_cast<double>(differ) / static_cast<double>(a.pixels.size());
}

// A scripted host whose printers are the desktop's: the CUPS queues, then the PDF file device,
// whose file dialog gives `pdfPath` (empty: cancelled).
class DesktopPrintUi : public HeadlessUi {
  public:
    using HeadlessUi::HeadlessUi;
    std::vector<PrinterEntry> Printers() const override { return QtPrinters(); }
    std::unique_ptr<PrintDevice> CreateDC(std::string_view driver, std::string_view device,
                                          std::string_view port) override {
        return CreateQtPrintDevice(driver, device, port, [this]() -> std::optional<std::string> {
            if (pdfPath.empty())
                return std::nullopt;
            return pdfPath;
        });
    }
    std::string pdfPath;
};

class QtPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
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
    const std::vector<PrinterEntry> list = QtPrinters();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return i + 1;
    return 0;
}

TEST_F(QtPrintTest, ThePdfFileDevicePrintsTheQuotation) {
    const size_t pdf = Position(kQtPdfDeviceName);
    ASSERT_EQ(pdf, QtPrinters().size());  // the PDF file device comes last
    EXPECT_EQ(QtPrinters().back().value, "PDF,FILE:");
    Start("select 269 " + std::to_string(pdf) + "\npress 402\n");
    ui_->pdfPath = dir_ + "quote.pdf";
    session_->Command(224);
    ASSERT_TRUE(std::filesystem::exists(dir_ + "quote.pdf")) << out_.str();
    const std::string text = Command("pdftotext -layout '" + dir_ + "quote.pdf' -");
    EXPECT_NE(text.find("Configuration Quotation"), std::string::npos) << text;
    EXPECT_NE(text.find("Desktop 386"), std::string::npos) << text;
    EXPECT_NE(text.find("Four megabytes of memory"), std::string::npos) << text;
    EXPECT_NE(text.find("Thank you for your enquiry."), std::string::npos) << text;
    EXPECT_NE(Command("pdfinfo '" + dir_ + "quote.pdf'").find("ZEMO Configuration"),
              std::string::npos);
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
    EXPECT_EQ(QtPrinters()[k - 1].value, std::string("CUPS,") + queue + ":");
    Start("select 269 " + std::to_string(k) + "\npress 402\n");
    session_->Command(224);
    EXPECT_EQ(session_->printer().szSelPtrName, queue);
    // The job is done when its PDF is there and the queue is empty.
    std::string pdf;
    for (int i = 0; i < 200 && pdf.empty(); ++i) {
        for (const auto& e : std::filesystem::directory_iterator(outDir))
            if (e.path().extension() == ".pdf")
                pdf = e.path().string();
        if (!pdf.empty() && !Command(std::string("lpstat -o ") + queue).empty())
            pdf.clear();
        if (pdf.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF from the queue in " << outDir;
    const std::string info = Command("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
    EXPECT_NE(info.find("ZEMO Configuration"), std::string::npos) << info;
    // The queue's PDF is re-rendered by Ghostscript with fonts whose text does not extract:
    // its page must look like the same quotation printed straight to a PDF file with the
    // queue's page layout, whose text does.
    auto printer =
        std::make_unique<QPrinter>(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    const std::string reference = dir_ + "reference.pdf";
    QtPrintDevice direct(std::move(printer), reference);
    ASSERT_EQ(direct.StartDoc(kPrintDocName), 1);
    ASSERT_EQ(session_->print().PrintConfiguration(direct), 1);
    const std::string text = Command("pdftotext -layout '" + reference + "' -");
    EXPECT_NE(text.find("Configuration Quotation"), std::string::npos) << text;
    EXPECT_NE(text.find("Desktop 386"), std::string::npos) << text;
    const Grey queued = Raster(pdf, dir_ + "queued");
    const Grey straight = Raster(reference, dir_ + "straight");
    EXPECT_GT(straight.width, 0);
    EXPECT_LT(Difference(queued, straight), 0.002)
        << queued.width << "x" << queued.height << " against " << straight.width << "x"
        << straight.height;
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

}  // namespace
}  // namespace zemo

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
