#pragma once
// Context help: the one help instance of a run and every way the program reaches it. The Help
// menu (Extended Help 1, Keys Help 722, Help Index 721; Help for help 723 is always grayed),
// help for menu items through the help table given at creation, the Help buttons of the parts
// list and option dialogs (DialogHelp), and the information cursor of the price list: over a
// part number whose record has a help panel the cursor changes and a click shows the panel.
// Which record has which panel the catalogue says (its entries 323). Without an instance (no
// library, or a help file that is missing or damaged) every look-up answers 0 and nothing is
// shown.
//
//     ContextHelp help(catalogue);
//     help.InitHelp(&library, ui, texts, true);       // the box "No Help Available" on failure
//     help.UpdateMenu(ui.Menu());                 // the Help items grayed without help
//     help.HelpCommand(722);                      // Keys Help
//     help.SetInfoCursor(x, y, list, cfg, cursor);  // every mouse move over the price list
//     if (!help.Click()) ... mark lines ...       // a click in the price list
//     help.Destroy();                             // at shut-down

#include <array>
#include <cstdint>
#include <string_view>

#include "display/pricelist.h"
#include "engine/dialoghelp.h"
#include "engine/workcfg.h"
#include "platform/cursor.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "resources/menu.h"  // kMainMenu

namespace zemo {

inline constexpr char kHelpWindowTitle[] = "ZEMO Help Window";
inline constexpr char kHelpFileName[] = "PRCP01.HLP";
// The platform help viewer's file, which the program only ever asks to close.
inline constexpr char kPlatformHelpFile[] = "zemow.hlp";

// MenuSubTable: the menu items with help; each item's panel has the item's own number.
inline constexpr std::array<uint16_t, 19> kMenuHelpItems = {
    200, 206, 208, 209, 201, 205, 382, 380, 224, 204, 225, 222, 221, 223, 800, 810, 451, 220, 227};

// PT: pool search lists, each a count and that many pools. Rows 0 to 7 name their own pool;
// row 8 all pools 0 to 7 in order.
using PoolSearchRow = std::array<uint8_t, 9>;
inline constexpr std::array<PoolSearchRow, 9> PT = {{
    {1, 0},
    {1, 1},
    {1, 2},
    {1, 3},
    {1, 4},
    {1, 5},
    {1, 6},
    {1, 7},
    {8, 0, 1, 2, 3, 4, 5, 6, 7},
}};
inline constexpr uint8_t kAllPoolsRow = 8;

// What LocatePart looks for and what it found.
struct PartSearch {
    uint8_t row = kAllPoolsRow;  // the row of PT
    std::string_view partNum;    // 7 characters
    CatRecord found;
};

class ContextHelp : public DialogHelp {
  public:
    explicit ContextHelp(const Catalogue& catalogue) : cat_(catalogue) {}

    // Fills hmiHelpData and creates the instance through `library`. When the library cannot
    // create it and `showBox` is set, the message box "No Help Available" ("Help Creation
    // Error") is shown; the run goes on without help. Without a library there is no help and no
    // box. Returns the creation's result (0 when an instance exists).
    uint32_t InitHelp(HelpLibrary* library, Ui& ui, const Texts& texts, bool showBox);
    bool HasHelp() const { return hwndHelpInstance != 0; }
    // Help for help (723) grayed always; Extended Help, Keys Help, Help Index grayed without an
    // instance.
    void UpdateMenu(MenuHost& menu) const;
    // The help commands of the main window (1, 721, 722, 723); anything else does nothing.
    void HelpCommand(int command);
    // F1 on menu item `item` of the main menu: its panel from the help table; false when the
    // item has none or there is no help.
    bool MenuItemHelp(uint16_t item);
    // Shut-down: the instance is destroyed.
    void Destroy();

    // The look-ups; each answers 0 without an instance and sets HelpPan when it answers 1.
    int TestHelp(std::string_view partNum) override;
    int LocatePart(PartSearch& search) const;
    int FindHelp(const CatRecord& record) override;
    int UsePanel(std::string_view panel) override;
    int CheckHelp(PartSelection& list, DialogHost& dlg) override;
    // Shows the panel named in HelpPan.
    void ShowHelpPan() override;

    // A mouse move at (x, y) in the price list window: the information cursor over the part
    // number column of a configuration line whose part number has a panel (the mouse then
    // captured), otherwise the arrow.
    void SetInfoCursor(int32_t x, int32_t y, const PriceList& list, const WorkConfig& cfg,
                       CursorHost& cursor);
    // A left click in the price list window: true when it showed the panel under the
    // information cursor (and nothing else may happen), false when it is an ordinary click.
    bool Click();

    HelpInstance hwndHelpInstance = 0;
    HelpInstanceData hmiHelpData;
    std::array<char, 8> HelpPan{};  // 7 characters and a terminator
    int16_t bHelpOn = 0;

  private:
    void Request(uint16_t request, const HelpParam& first, uint32_t second);

    const Catalogue& cat_;
    HelpLibrary* library_ = nullptr;
};

}  // namespace zemo
