/*
 * Creates the help instance of a run, passes help requests to it and finds the panel that belongs
 * to a part. A look-up runs from part number to catalogue record to panel name, and ends in
 * UsePanel, which stores the name in HelpPan for ShowHelpPan to request later. The instance handle
 * is the shared switch: while it is 0, requests are dropped and look-ups answer 0, so InitHelp has
 * to come first. Mouse moves leave their result in bHelpOn and HelpPan, and Click acts on both.
 */
#include "help/contexthelp.h"

#include <algorithm>
#include <cstring>

#include "common/charset.h"
#include "engine/listitems.h"
#include "engine/partslist.h"

namespace zemo {

namespace {
constexpr int kCmdExtendedHelp = 1;
constexpr int kCmdHelpIndex = 721;
constexpr int kCmdKeysHelp = 722;
constexpr int kCmdHelpForHelp = 723;
// Any value but 0 would do: InitHelp returns it so that having no library reads as a failed
// creation.
constexpr uint32_t kNoLibrary = 1;
}  // namespace

namespace {
// A program text as the help window shows it: UTF-8, "&" before the mnemonic.
std::string HelpWord(const Texts& texts, ProgramText id) {
    return Cp1252ToUtf8(AmpersandMnemonic(texts.Program(id)));
}
}  // namespace

uint32_t ContextHelp::InitHelp(HelpLibrary* library, Ui& ui, const Texts& texts, bool showBox) {
    // Starting from an empty structure keeps a repeated call from appending a second menu table to
    // the first.
    hmiHelpData = HelpInstanceData{};
    MenuHelpTable menu{kMainMenu, {}};
    for (uint16_t item : kMenuHelpItems) menu.items.push_back(MenuHelpItem{item, item});
    hmiHelpData.MainHelpTable.push_back(std::move(menu));
    hmiHelpData.title = HelpWord(texts, ProgramText::HelpWindowTitle);
    HelpWords& words = hmiHelpData.words;
    words.indexTitle = HelpWord(texts, ProgramText::HelpIndexTitle);
    words.missingTitle = HelpWord(texts, ProgramText::HelpMissingTitle);
    words.missingText = HelpWord(texts, ProgramText::HelpMissingText);
    words.missingLink = HelpWord(texts, ProgramText::HelpMissingLink);
    words.back = HelpWord(texts, ProgramText::HelpBack);
    words.index = HelpWord(texts, ProgramText::HelpIndexButton);
    words.close = HelpWord(texts, ProgramText::HelpClose);
    hmiHelpData.helpFile = kHelpFileName;

    library_ = library;
    hwndHelpInstance = 0;
    const uint32_t result =
        library ? library->XHCREATEHELPINSTANCE(hmiHelpData, hwndHelpInstance) : kNoLibrary;
    if (result != 0) {
        // The other methods take a nonzero handle as proof of an instance, so nothing a failed
        // creation wrote there may remain.
        hwndHelpInstance = 0;
        if (showBox && library) {
            // The file and its fault, as the scripted runs name them on standard error; the
            // box's texts are in the window character set.
            std::string text = texts.Program(ProgramText::HelpNotAvailable);
            const std::string why = library->WhyNotCreated();
            if (!why.empty())
                text += "\n\n" + Utf8ToCp1252(why).value_or(why);
            ui.MessageBox(texts.Program(ProgramText::HelpNotAvailableCaption), text, BoxButtons::Ok,
                          BoxIcon::None);
        }
    }
    return result;
}

void ContextHelp::UpdateMenu(MenuHost& menu) const {
    menu.EnableItem(kCmdHelpForHelp, false);
    for (int item : {kCmdExtendedHelp, kCmdKeysHelp, kCmdHelpIndex})
        menu.EnableItem(item, HasHelp());
}

void ContextHelp::Request(uint16_t request, const HelpParam& first, uint32_t second) {
    if (library_ && hwndHelpInstance != 0)
        library_->XHCALLQRV(hwndHelpInstance, request, first, second);
}

void ContextHelp::HelpCommand(int command) {
    switch (command) {
        case kCmdExtendedHelp:
        case kCmdKeysHelp:
            // The command number doubles as the panel number: command 722 requests panel 722.
            Request(kQrvShowPanel, HelpParam::Number(static_cast<uint32_t>(command)), 0);
            break;
        case kCmdHelpIndex:
            Request(kQrvShowIndex, HelpParam::Number(0), 0);
            break;
        default:
            // Help for help (723): its menu item is always grayed.
            break;
    }
}

bool ContextHelp::MenuItemHelp(uint16_t item) {
    return library_ && hwndHelpInstance != 0 &&
           library_->MenuItemHelp(hwndHelpInstance, kMainMenu, item);
}

void ContextHelp::Destroy() {
    if (library_ && hwndHelpInstance != 0)
        library_->XHDESTROYHELPINSTANCE(hwndHelpInstance);
    // With the handle at 0 a second call does nothing, and Click refuses even if bHelpOn is still
    // 1.
    hwndHelpInstance = 0;
}

int ContextHelp::FindHelp(const CatRecord& record) {
    if (hwndHelpInstance == 0 || !record)
        return 0;
    return UsePanel(FindHelpPanel(record));
}

int ContextHelp::UsePanel(std::string_view panel) {
    if (hwndHelpInstance == 0 || panel.empty())
        return 0;
    // Clearing first removes the tail of a longer earlier name, and copying at most 7 of the 8
    // bytes keeps the terminator that ShowHelpPan relies on. A refused call returns before this,
    // so HelpPan then keeps its previous name.
    HelpPan.fill(0);
    std::memcpy(HelpPan.data(), panel.data(), std::min(panel.size(), HelpPan.size() - 1));
    return 1;
}

int ContextHelp::LocatePart(PartSearch& search) const {
    if (hwndHelpInstance == 0 || search.row >= PT.size())
        return 0;
    const PoolSearchRow& row = PT[search.row];
    // Entry 0 is the count, so pools start at entry 1: row 8 runs k from 1 to 8 and searches pools
    // 0 to 7. The first match wins, and without one search.found stays as it was.
    for (size_t k = 1; k <= row[0] && k < row.size(); ++k) {
        for (CatRecord r : PoolRecords(cat_, row[k])) {
            if (r.PartNum() == search.partNum) {
                search.found = r;
                return 1;
            }
        }
    }
    return 0;
}

int ContextHelp::TestHelp(std::string_view partNum) {
    PartSearch search;
    search.partNum = partNum;
    if (LocatePart(search) == 0)
        return 0;
    return FindHelp(search.found);
}

int ContextHelp::CheckHelp(PartSelection& list, DialogHost& dlg) {
    // The order matters: PartIndx is read below only after FindPart has reported a selection.
    if (hwndHelpInstance == 0 || list.FindPart(dlg) == 0)
        return 0;
    return UsePanel(list.HelpPanelAt(list.PartIndx));
}

void ContextHelp::ShowHelpPan() {
    Request(kQrvShowPanel, HelpParam::Name(std::string_view(HelpPan.data())), 1);
}

void ContextHelp::SetInfoCursor(int32_t x, int32_t y, const PriceList& list, const WorkConfig& cfg,
                                CursorHost& cursor) {
    // bHelpOn still holds the previous move's result here, so this test must precede the reset.
    if (bHelpOn == 0)
        cursor.ReleaseCapture();
    bHelpOn = 0;
    CursorShape shape = CursorShape::Arrow;
    if (x > 0 && x < list.layout().Col[0].Right) {
        const int wLine = list.FindButtonField(y);
        // Only lines of the configuration: rows below its end may still hold undone lines.
        if (wLine >= 0 && wLine < cfg.areas().curline) {
            const std::string_view partNum = cfg.ColPartNum(wLine);
            // A blank part number is skipped before the search through all pools. A successful
            // TestHelp also fills HelpPan, which a following click shows.
            if (partNum[0] != ' ' && TestHelp(partNum) == 1) {
                bHelpOn = 1;
                shape = CursorShape::Info;
                cursor.SetCapture();
            }
        }
    }
    cursor.SetCursor(shape);
}

bool ContextHelp::Click() {
    if (hwndHelpInstance == 0 || bHelpOn != 1)
        return false;
    // bHelpOn stays 1, so another click without a mouse move requests the panel again.
    ShowHelpPan();
    return true;
}

}  // namespace zemo
