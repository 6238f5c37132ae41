#pragma once
// The help library as the program calls it: one instance created for the main window, panels
// shown by number or by a 7-character name, the index, and the instance destroyed at the end.
// The library reads its own help file and shows its panels in a help window of its own
// (HelpViewer); how it stores and finds them is its own business. The program never sees the
// panels' texts, only whether the instance exists.
//
//     HelpInstanceData data;  data.helpFile = "PRCP01.HLP";  data.MainHelpTable = &table;
//     HelpInstance instance = 0;
//     if (library.XHCREATEHELPINSTANCE(data, instance) == 0)
//     library.XHASSOCIATEHELPINSTANCE(instance); library.XHCALLQRV(instance, kQrvShowPanel,
//     HelpParam::Number(722), 0);     // a panel by number library.XHCALLQRV(instance,
//     kQrvShowPanel, HelpParam::Name("D325SX "), 1); // by name library.XHCALLQRV(instance,
//     kQrvShowIndex, HelpParam::Number(0), 0);       // the index
//     library.XHDESTROYHELPINSTANCE(instance);

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zemo {

// A help instance; 0 stands for none.
using HelpInstance = uint16_t;

// The requests of XHCALLQRV.
inline constexpr uint16_t kQrvShowPanel = 0x0622;  // 1570: first parameter a number or a name
inline constexpr uint16_t kQrvShowIndex = 0x062A;  // 1578: the help index

// One entry of a menu's help table: a menu item and the number of its help panel.
struct MenuHelpItem {
    uint16_t item = 0;
    uint16_t panel = 0;
};
// The help table of one menu: the menu's number and its items' panels.
struct MenuHelpTable {
    uint16_t menu = 0;
    std::vector<MenuHelpItem> items;
};

// The words of the help window that are not the help file's (UTF-8; the program gives its
// own texts, these are their defaults).
struct HelpWords {
    std::string indexTitle = "Index";  // the index without an index panel, links to it
    std::string missingTitle = "No help for this topic";
    std::string missingText = "The help file has no panel %1. See ";  // %1: the panel's key
    std::string missingLink = "the index";
    std::string back = "&Back";  // the window's buttons, "&" before the mnemonic
    std::string index = "&Index";
    std::string close = "&Close";
};

// What the program hands the library when it creates the instance.
struct HelpInstanceData {
    std::vector<MenuHelpTable> MainHelpTable;  // help for menu items
    std::string title;                         // of the help window: "ZEMO Help Window"
    std::string helpFile;                      // "PRCP01.HLP"
    HelpWords words;
};

// The first parameter of XHCALLQRV: a panel number, or (second parameter 1) a panel name of at
// most 7 characters, blank-padded or terminated.
struct HelpParam {
    uint32_t number = 0;
    std::string name;
    static HelpParam Number(uint32_t n) { return HelpParam{n, {}}; }
    static HelpParam Name(std::string_view n) { return HelpParam{0, std::string(n)}; }
};

class HelpLibrary {
  public:
    virtual ~HelpLibrary() = default;
    // Creates an instance for the main window and writes it into `instance`: 0 when created,
    // anything else when not (`instance` then stays as it was).
    virtual uint32_t XHCREATEHELPINSTANCE(const HelpInstanceData& data, HelpInstance& instance) = 0;
    virtual void XHASSOCIATEHELPINSTANCE(HelpInstance instance) = 0;
    // Carries out a request (kQrvShowPanel, kQrvShowIndex); `second` 1 means that `first` is a
    // name. Requests to an unknown instance, and unknown requests, do nothing.
    virtual void XHCALLQRV(HelpInstance instance, uint16_t request, const HelpParam& first,
                           uint32_t second) = 0;
    virtual void XHDESTROYHELPINSTANCE(HelpInstance instance) = 0;
    // Help for a menu item (F1 on a highlighted item): the panel the instance's help table gives
    // `item` of `menu`; false when the table has none.
    virtual bool MenuItemHelp(HelpInstance /*instance*/, uint16_t /*menu*/, uint16_t /*item*/) {
        return false;
    }
    // Why the last creation failed, naming the file and its fault (UTF-8); empty when it did not
    // fail or the library cannot tell.
    virtual std::string WhyNotCreated() const { return {}; }
};

// A piece of a panel's body: text, or a link to another panel (`link` its key).
struct HelpSpan {
    std::string text;
    std::string link;  // empty for plain text
};

// A panel as the help window shows it. Texts are UTF-8; "\n" in a span ends a line.
struct HelpPage {
    std::string key;  // the panel's number, its name, or "index"
    std::string title;
    std::vector<HelpSpan> body;
};

// The help window of the library.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Shows the page, bringing the help window up. `follow` opens the panel a link names; the
    // window calls it when the user follows a link.
    virtual void ShowPage(const HelpPage& page,
                          const std::function<void(const std::string& key)>& follow) = 0;
    // The window's title and buttons in the catalogue's language, before the first page.
    virtual void SetWords(const std::string& /*title*/, const HelpWords& /*words*/) {}
    // The instance is gone: the window closes.
    virtual void CloseHelp() = 0;
};

}  // namespace zemo
