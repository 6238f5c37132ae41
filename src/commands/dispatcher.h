#pragma once
// The command dispatcher: every menu item, accelerator, button and the Delete key arrive here as
// a command number in siract, and ProcInput refuses it or carries it out by calling the engine,
// pricing, output or a dialog, then brings the information area up to date.
//
//     dispatcher.siract = 303;
//     dispatcher.ProcInput();    // the parts list of category 303, when its button is enabled
//
// Refusals, without a message: a category whose button is disabled does nothing at all (not
// even the redisplay); Get Configuration (206) and Clear (221) are ignored while a parts list is
// open; Print with no printer chosen after the printer dialog prints nothing.

#include <cstdint>

namespace zemo {

class Session;

// Command numbers.
namespace cmd {
inline constexpr int FirstCategory = 300;  // 300 to 319: parts lists
inline constexpr int LastCategory = 319;
inline constexpr int SaveText = 201;
inline constexpr int SaveTextAs = 205;
inline constexpr int GetConfig = 206;
inline constexpr int SaveConfig = 208;
inline constexpr int SaveConfigAs = 209;
inline constexpr int Clear = 221;
inline constexpr int Undo = 222;
inline constexpr int Copy = 223;
inline constexpr int Print = 224;
inline constexpr int DeleteMark = 225;
inline constexpr int SelectPrinter = 226;
inline constexpr int NumSystems = 276;
inline constexpr int SaveSettings = 277;
inline constexpr int Bays = 326;
inline constexpr int Slots = 327;
inline constexpr int AppendTextTo = 380;
inline constexpr int AppendText = 382;
inline constexpr int FirstPricing = 420;  // 420 to 429: pricing options 0 to 9
inline constexpr int LastPricing = 429;
inline constexpr int About = 431;
inline constexpr int Exit = 451;
inline constexpr int CustomerInfo = 706;
inline constexpr int PriceInSelection = 810;
inline constexpr int PriceListFont = 820;
inline constexpr int SlotBayFont = 830;
// The help commands, which the main window hands to the help facility.
inline constexpr int ExtendedHelp = 1;
inline constexpr int HelpIndex = 721;
inline constexpr int KeysHelp = 722;
inline constexpr int HelpForHelp = 723;
}  // namespace cmd

bool IsHelpCommand(int command);

// Printing the quotation (command 224 once a printer is chosen).
class QuotationPrinter {
  public:
    virtual ~QuotationPrinter() = default;
    virtual void ZEMOPrint() = 0;
};

class Dispatcher {
  public:
    explicit Dispatcher(Session& session) : s_(session) {}

    // Carries out siract. Always 0.
    int ProcInput();
    // CurIdx of the parts list from CurType. 0.
    int GetIdx();
    // 0 when `command` has a category button (300-303, 311, 314) and that button is disabled.
    int MapButtons(int command) const;
    // 0 when a parts list is open and siract is Get Configuration or Clear.
    int CheckDlg() const;

    // Where Print goes once a printer is chosen; without one, Print only chooses the printer.
    void SetPrinter(QuotationPrinter* printer) { printer_ = printer; }

    // The command being carried out; the operations read it to learn their variant.
    int16_t siract = 0;

  private:
    void Carry();
    void PartsList();
    void PricingOption();
    void FontCommand();
    void NumberOfSystems();
    void SlotsBays();
    void RunPrinterDialog();
    void Invalidate();

    Session& s_;
    QuotationPrinter* printer_ = nullptr;
};

}  // namespace zemo
