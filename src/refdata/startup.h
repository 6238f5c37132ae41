#pragma once
// Start-up and shut-down: the command line, the directories, the screen scale factors, the date,
// the working areas and the loading of the reference data in its fixed order.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "common/areas.h"
#include "common/loadstatus.h"
#include "platform/environment.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"

namespace zemo {

// The steps of start-up that belong to pricing, called by InitAll in order. Each load returns 0
// or 8 with the reason left in LoadStatus::InitError.
class PricingStartup {
  public:
    virtual ~PricingStartup() = default;
    [[nodiscard]] virtual int GetProfile() = 0;
    // Copies the heading of price descriptor 0 over the start of the pricing option's title.
    virtual void CopyTypeHeading() = 0;
    [[nodiscard]] virtual int ReadPrices() = 0;
    // Failures fall back to defaults; they never stop start-up.
    virtual void LoadSettings() = 0;
};

// What the command line sets.
struct ProgParms {
    int16_t AltOutput = 0;
    std::string szParmDirectory;  // ends in "/"
};
// Parses the command line; szParmDirectory is replaced only by a complete -s option.
void GetProgParms(std::string_view line, ProgParms& parms);

struct ScaleFactors {
    float Xfac = 1.0f;
    float Yfac = 1.0f;
};
ScaleFactors ComputeScaleFactors(ScreenSize screen);

// today: "Mmm dd yyyy" (the catalogue's month names, MonthJan on) and a terminator.
using DateText = std::array<char, 12>;
DateText ZEMOGetDate(const ProgramWords& words, const std::tm& when);

// A slot or bay attribute name: the code, then up to 15 characters and a terminator.
using AttrName = std::array<char, 17>;

// The program text of the start-up failure box for an InitStatus (its caption is
// ProgramText::StartupCaption).
ProgramText StartupFailureText(int16_t initStatus);

// Directory with a trailing "/".
std::string WithTrailingSlash(std::string dir);

class Startup {
  public:
    Startup(Catalogue& cat, Texts& texts, WorkAreas& areas, LoadStatus& status)
        : cat_(cat), texts_(texts), areas_(areas), status_(status) {}

    // Directories and options before InitAll: szDefPath from the working directory (or the
    // given data directory), szParmDirectory a copy unless the command line names one.
    void SetDirectories(const std::string& dataDirectory);
    void ApplyProgParms(std::string_view commandLine);

    // Loads everything in order; returns 0, or 8 with InitStatus telling which step failed.
    [[nodiscard]] int InitAll(PricingStartup& pricing, const Environment& env);
    // Releases what InitAll acquired; safe after a failed or partial start-up.
    void FreeResources();

    std::string szDefPath;
    std::string szParmDirectory;
    int16_t AltOutput = 0;
    ScaleFactors scale;
    DateText today{};
    std::array<AttrName, 10> SlotTable{};
    std::array<AttrName, 10> BayTable{};
    std::array<char, 21> chPFDateHead{};
    std::array<char, 15> chTotPriceHead{};
    std::array<char, 11> chTotSysHead{};

  private:
    [[nodiscard]] int InitAreas();
    void CopyHeadings();
    void FillAttrTable(std::array<AttrName, 10>& table, int firstHeading);
    template <size_t N>
    void CopyHeading(std::array<char, N>& dest, int number);

    Catalogue& cat_;
    Texts& texts_;
    WorkAreas& areas_;
    LoadStatus& status_;
};

}  // namespace zemo
