#include "commands/session.h"

#include <algorithm>
#include <cstring>

#include "commands/menutexts.h"

namespace zemo {

// Members are built in the order the header declares them, whatever order is written here:
// noFonts_ must precede pricing_, and pricing_ must precede list_ and info_, which take its
// settings. help_ is declared after parts_ and adder_, so they receive it in the body, once it
// exists.
Session::Session(Ui& ui, const Environment& env, MainWindow& window, FontHost* fonts)
    : ui_(ui),
      env_(env),
      window_(window),
      pricing_(texts_, areas_, ui_, fonts ? *fonts : noFonts_, errorBox_, startup_, status_),
      list_(cfg_, texts_, displayPricing_, pricing_.settings(), env_.Country(), metrics_),
      info_(cfg_, texts_, startup_, displayPricing_, list_, metrics_, pricing_.settings()) {
    parts_.SetHelp(help_);
    adder_.SetHelp(help_);
    adder_.SetRefusals(&refusals_);
    undo_.SetRefusals(&refusals_);
    dispatcher_.SetPrinter(&printLink_);
}

Session::~Session() {
    help_.Destroy();
    startup_.FreeResources();
}

int Session::Start(const SessionOptions& options) {
    startup_.SetDirectories(options.dataDirectory.empty() ? env_.CurrentDirectory()
                                                          : options.dataDirectory);
    if (!options.settingsDirectory.empty())
        startup_.szParmDirectory = WithTrailingSlash(options.settingsDirectory);
    startup_.AltOutput = options.altOutput ? 1 : 0;
    askToSaveChanges_ = options.askToSaveChanges;
    startup_.scale = ComputeScaleFactors(env_.Screen());

    // The start-up window: provisional settings, and the cell metrics of the slot and bay font
    // that the default window places are measured in.
    Settings& settings = pricing_.settings();
    settings.SetDefaults();
    TextMeasure& measure = window_.Measure();
    metrics_.SetFont(measure, settings.hBayFont());
    metrics_.InitFonts(measure);
    settings.SetCharMetrics(metrics_.cxChar, metrics_.cyChar);

    if (startup_.InitAll(pricing_, env_) != 0)
        return 8;
    if (!window_.CreateWindows())
        return 8;

    // The main windows appear: the title, only the system button, the column headings, the
    // price list window named after the pricing option.
    window_.SetTitle(kMainWindowTitle);
    // Help right after the main window exists; the menu's Help items follow whether it does.
    if (help_.InitHelp(helpLibrary_, ui_, texts_, options.helpCreationBox) == 0)
        helpLibrary_->XHASSOCIATEHELPINSTANCE(help_.hwndHelpInstance);
    help_.UpdateMenu(ui_.Menu());
    LocaliseMenu(ui_.Menu(), texts_, pricing_.TotPriceDescs(),
                 [this](int k) { return std::string(pricing_.Desc(k).HeadingText()); });
    ui_.SetWords(HostWordsOf(texts_));
    WindowTitle_ = window_.Title().substr(0, kWindowTitleChars);
    ValidButtons(window_.Buttons(), 300, 0);
    list_.LoadColumnHeadings();
    const std::string_view type = pricing_.type();
    window_.SetPriceListTitle(type.substr(0, std::min(type.size(), type.find('\0'))));
    ui_.Menu().CheckItem(cmd::FirstPricing, true);
    // A message that start-up left waiting shows when the windows first appear.
    info_.Refresh();
    window_.InvalidatePriceList();
    // The menu's localisation posts Prices in selections once: the lists start with prices.
    Command(cmd::PriceInSelection);
    return 0;
}

void Session::Command(int command) {
    if (IsHelpCommand(command)) {
        help_.HelpCommand(command);
        return;
    }
    // Begins a new message action before the dispatcher runs; help commands have already returned
    // and leave the message state alone.
    texts_.message.BeginAction();
    dispatcher_.siract = static_cast<int16_t>(command);
    dispatcher_.ProcInput();
}

void Session::ClickLine(int line) {
    undo_.MarkLines(line);
    window_.InvalidatePriceList();
}

void Session::MarkNextGroup(int direction) {
    if (undo_.MarkNextGroup(direction))
        window_.InvalidatePriceList();
}

void Session::ClickPriceList(int32_t y) {
    // A click that the help facility takes must not also mark the line beneath it.
    if (help_.Click())
        return;
    ClickLine(list_.FindButtonField(y));
}

void Session::MouseMovePriceList(int32_t x, int32_t y, CursorHost& cursor) {
    help_.SetInfoCursor(x, y, list_, cfg_, cursor);
}

void Session::KeyHelp(int line) {
    if (!help_.HasHelp()) {
        ui_.Beep();
        return;
    }
    if (line >= 0 && line < cfg_.areas().curline) {
        const std::string_view part = cfg_.ColPartNum(line);
        if (!part.empty() && part.front() != ' ' && help_.TestHelp(part) == 1)
            return help_.ShowHelpPan();
    }
    help_.HelpCommand(cmd::ExtendedHelp);
}

void Session::CloseMainWindow() {
    if (!MayQuit())
        return;
    ui_.HelpQuit(kPlatformHelpFile);
    window_.PostQuit();
}

bool Session::MayDiscard(ProgramText question) {
    if (!askToSaveChanges_ || !files_.HasUnsavedChanges())
        return true;
    const std::string text = texts_.Program(question);
    const int answer =
        ui_.MessageBox(kMainWindowTitle, text, BoxButtons::YesNoCancel, BoxIcon::Question);
    if (answer == kIdNo)
        return true;
    if (answer != kIdYes)
        return false;
    SaveConfiguration(cmd::SaveConfig);
    return !files_.HasUnsavedChanges();
}

void Session::SaveConfiguration(int command) {
    // Both report their own outcome (the message line, an error box); the export follows the
    // save whatever its result, and the caller asks HasUnsavedChanges what came of it.
    static_cast<void>(files_.SaveConfig(command));
    static_cast<void>(cf2_.WriteCF2());
}

bool Session::ExportQuotation(std::string_view name, ExportFormat format) {
    const std::string file = ExportFileName(name, format);
    const std::string text = QuotationText(Quotation(), format);
    const ByteSpan bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    int error = 0;
    if (SaveFileAtomically(FileSystemPath(file), bytes, &error))
        return true;
    ReportSaveFailure(ui_, file, error);
    return false;
}

void Session::ShowStartupFailure() {
    ui_.MessageBox(texts_.Program(ProgramText::StartupCaption),
                   texts_.Program(StartupFailureText(status_.InitStatus)), BoxButtons::Ok,
                   BoxIcon::Stop);
}

void Session::LoadedConfigWindow::SetTotSys(std::string_view text) {
    TotSysText& t = s_.info_.chTotSys;
    // Copies at most one byte less than the field holds, leaving room for the terminating zero;
    // longer text is cut.
    const size_t n = std::min(text.size(), t.size() - 1);
    std::memcpy(t.data(), text.data(), n);
    t[n] = 0;
}

void Session::LoadedConfigWindow::SetMainTitle(std::optional<std::string_view> title) {
    // Without a title the caption returns to the one kept by Start.
    s_.window_.SetTitle(title ? *title : std::string_view(s_.WindowTitle_));
}

}  // namespace zemo
