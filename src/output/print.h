#pragma once
// Printing the quotation (Print, 224) on the chosen printer: the title, the customer
// information, the pricing option, free slots, dates and version, the column headings with a
// rule, one line per configuration line, the total and the closing lines, drawn in the
// printer's default font at positions measured in its average character width, over as many
// pages as needed; each continuation page repeats the title and the column headings, and every
// page ends with its number of the whole ("Page 2 of 3") and the configuration's id.
//
// The 80 characters' block is placed on the sheet: centred across the paper within the
// printable area, and at least 12 mm from the paper's top and bottom edges (a device of
// character cells keeps no margins); the lines a page holds follow from the room left.
//
//     QuotationPrint print(cfg, texts, list, pricing, startup, ui, choice.szSelPtrName,
//                          choice.szSelPtrInfo, choice.paper);
//     print.ZEMOPrint();          // boxes for a printer that cannot be set up or a failed job
//
// The paper chosen with the printer (a libpaper name; empty: the printer's own) goes to the
// device. The printer's "driver,port" value is split at its commas; without both parts the box
// "Unable to Initialize Printer!" ("Print Error") is shown and nothing is printed. A page
// narrower than 80 average characters prints nothing, without a message.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/pricelist.h"
#include "engine/workcfg.h"
#include "platform/print.h"
#include "platform/ui.h"
#include "refdata/startup.h"
#include "refdata/texts.h"

namespace zemo {

inline constexpr char kPrintDocName[] = "ZEMO Configuration";

// The program text PrintError shows for a platform print error code.
ProgramText PrintErrorText(int code);

class QuotationPrint {
  public:
    QuotationPrint(WorkConfig& cfg, Texts& texts, const PriceList& list,
                   const DisplayPricing& pricing, const Startup& startup, Ui& ui,
                   const std::string& szSelPtrName, const std::string& szSelPtrInfo,
                   const std::string& paper)
        : cfg_(cfg),
          texts_(texts),
          list_(list),
          pricing_(pricing),
          startup_(startup),
          ui_(ui),
          szSelPtrName_(szSelPtrName),
          szSelPtrInfo_(szSelPtrInfo),
          paper_(paper) {}

    // Prints the configuration on the chosen printer.
    void ZEMOPrint();
    // The message box of a print error code: no caption of its own, the exclamation icon.
    void PrintError(int code);
    // Lays the quotation out on `dc`, whose document has been started: 1 printed (the pages
    // and the document ended), 0 when the page is too narrow (no page started).
    [[nodiscard]] int PrintConfiguration(PrintDevice& dc);

  private:
    // One print job's state. A job is laid out twice: first only counting its pages (nothing
    // reaches the device), so that every page's footer can name their number.
    struct Job {
        PrintDevice& dc;
        int16_t y = 1;
        int32_t lh = 0;
        int32_t cw = 0;
        int16_t lastLine = 0;
        int32_t left = 0;  // where column 0 and line 0 are on the device
        int32_t top = 0;
        bool counting = false;
        int page = 0;
        int pages = 0;  // the whole job's, once counted
    };
    // Places the block on `dc`'s sheet and measures the job; false when the page is too narrow.
    bool Measure(Job& job) const;
    // The pages of the job, from the first page's start to the last page's end.
    void Layout(Job& job);
    void StartPage(Job& job);
    void EndPage(Job& job);
    void PrintFooter(Job& job);
    void Put(Job& job, int line, int column, std::string_view text);
    void PutRight(Job& job, int line, int column, std::string_view text);
    void PrintHeading(Job& job);
    void PrintCustInfo(Job& job);
    void PrintSundries(Job& job);
    void PrintColumnHeads(Job& job);
    void PrintLine(Job& job, int line);
    void PrintTotal(Job& job);
    void PrintDisclaimer(Job& job);
    void NewPage(Job& job);

    WorkConfig& cfg_;
    Texts& texts_;
    const PriceList& list_;
    const DisplayPricing& pricing_;
    const Startup& startup_;
    Ui& ui_;
    const std::string& szSelPtrName_;
    const std::string& szSelPtrInfo_;
    const std::string& paper_;
};

}  // namespace zemo
