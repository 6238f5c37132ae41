#include "commands/session.h"

#include <algorithm>

namespace zemo {

namespace {

constexpr int kCmdPriceInSelection = 810;
constexpr int kCmdUndo = 222;
constexpr int kCmdDeleteMark = 225;

bool IsPartsList(int command) {
    return command >= 300 && command <= 319;
}

}  // namespace

void MessageEvents::DispDynam() {
    char& state = texts_.msg1[0];
    if (state == ' ')
        return;
    if (state == '1') {
        state = ' ';
        return;
    }
    if (MessageShown)
        MessageShown(std::string_view(texts_.msg1.data(), kMsgLineChars));
    // Shown once; the next update erases it.
    texts_.ClearMsg1();
    state = '1';
}

Session::Session(Ui& ui, const Environment& env, FontHost* fonts)
    : ui_(ui),
      env_(env),
      pricing_(texts_, areas_, ui_, fonts ? *fonts : noFonts_, errorBox_, startup_, status_) {}

Session::~Session() {
    startup_.FreeResources();
}

int Session::Start(const SessionOptions& options) {
    startup_.SetDirectories(options.dataDirectory.empty() ? env_.CurrentDirectory()
                                                          : options.dataDirectory);
    if (!options.settingsDirectory.empty())
        startup_.szParmDirectory = WithTrailingSlash(options.settingsDirectory);
    startup_.AltOutput = options.altOutput ? 1 : 0;
    startup_.scale = ComputeScaleFactors(env_.Screen());
    if (startup_.InitAll(pricing_, env_) != 0)
        return 8;
    // The menu's localisation posts Prices in selections once: the lists start with prices.
    // (A message that start-up left waiting is shown by the first update of the window.)
    listPrices_.PriceInSelection = true;
    ui_.Menu().CheckItem(kCmdPriceInSelection, true);
    return 0;
}

bool Session::EngineCommand(int command) {
    if (IsPartsList(command)) {
        parts_.CurType = static_cast<uint16_t>(command);
        parts_.GetIdx();
        // A category whose button is disabled does nothing, not even a redisplay.
        const bool hasButton = std::find(kCategoryButtons.begin(), kCategoryButtons.end(),
                                         command) != kCategoryButtons.end();
        if (hasButton && !buttons_.IsEnabled(command))
            return true;
        LISTPARTSDLGPROC proc(parts_);
        if (ui_.RunDialog(kPartsDialog, proc) == 0)
            messages_.DispDynam();
        cfg_.ResetTop = true;
        windows_.InvalidatePriceList();
        return true;
    }
    const bool listOpen = cfg_.PartsActive > 0;
    switch (command) {
        case kCmdClear:
            if (!listOpen) {
                undo_.DoClear();
                cfg_.ResetTop = true;
            }
            break;
        case kCmdUndo:
            undo_.DoUndo(1);
            break;
        case kCmdDeleteMark:
            undo_.DeleteLines();
            pricing_.ReCalc();
            windows_.InvalidatePriceList();
            break;
        case kCmdPriceInSelection:
            listPrices_.PriceInSelection = !listPrices_.PriceInSelection;
            ui_.Menu().CheckItem(kCmdPriceInSelection, listPrices_.PriceInSelection);
            break;
        default:
            return false;
    }
    messages_.DispDynam();
    return true;
}

void Session::ClickLine(int line) {
    undo_.MarkLines(line);
    windows_.InvalidatePriceList();
}

void Session::ShowStartupFailure() {
    ui_.MessageBox(kStartupBoxCaption, StartupFailureText(status_.InitStatus), BoxButtons::Ok,
                   BoxIcon::Stop);
}

}  // namespace zemo
