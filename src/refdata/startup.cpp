/*
 * Brings the program up in a fixed order and takes it down again. SetDirectories comes first,
 * because it resets what ApplyProgParms may then change; InitAll follows and uses szDefPath to
 * load the catalogue. InitAll stops at the first step that fails, and StartupFailureText turns the
 * status it leaves into the text to show. Headings and the date are copied into members here, so
 * they do not depend on the catalogue's blocks afterwards.
 */
#include "refdata/startup.h"

#include <algorithm>
#include <cstring>

namespace zemo {

// Works character by character and drops blanks, so "-s /data -a" collects "/data", sets AltOutput
// and ends with "/data/". A "-s" with nothing after it gives "/". The early returns leave the
// directory as it was, though an "-a" already read stays in force.
void GetProgParms(std::string_view line, ProgParms& parms) {
    constexpr size_t kCollectBytes = 255;  // the collection buffer and its terminator
    bool optionPending = false;
    bool collecting = false;
    std::string dir;
    for (char ch : line) {
        if (ch == ' ')
            continue;
        if (ch == '-') {
            optionPending = true;
            continue;
        }
        if (optionPending) {
            optionPending = false;
            if (ch == 'a') {
                parms.AltOutput = 1;
                continue;
            }
            if (ch == 's') {
                collecting = true;
                continue;
            }
            return;  // an unknown option ends parsing; nothing more is done
        }
        if (!collecting)
            return;
        if (dir.size() < kCollectBytes)
            dir += ch;
    }
    if (collecting)
        parms.szParmDirectory = WithTrailingSlash(dir);
}

std::string WithTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

// Up to 640 pixels wide, the two factors stay independent. Above that, both take one fixed step
// chosen by the width alone: 800 gives 1.25 and so 1.1, 1024 gives 1.6 and so 1.3.
ScaleFactors ComputeScaleFactors(ScreenSize screen) {
    ScaleFactors f{static_cast<float>(screen.width / 640.0),
                   static_cast<float>(screen.height / 480.0)};
    if (f.Xfac > 1.0f) {
        float common = f.Xfac < 1.3f ? 1.1f : 1.3f;
        f.Xfac = f.Yfac = common;
    }
    return f;
}

DateText ZEMOGetDate(const ProgramWords& words, const std::tm& when) {
    DateText today{};
    // The blanks at positions 3 and 6 come from this fill; the month goes to 0-2, the day to 4-5
    // and the year to 7-10.
    std::fill(today.begin(), today.end() - 1, ' ');
    int month = std::clamp(when.tm_mon, 0, 11);
    int day = std::clamp(when.tm_mday, 0, 99);
    int year = std::clamp(when.tm_year + 1900, 0, 9999);
    // Three characters: a longer name is cut, a shorter one filled with blanks.
    const std::string name =
        words.Program(static_cast<ProgramText>(static_cast<int>(ProgramText::MonthJan) + month));
    std::memcpy(today.data(), name.data(), std::min<size_t>(name.size(), 3));
    today[4] = static_cast<char>('0' + day / 10);
    today[5] = static_cast<char>('0' + day % 10);
    // Digits are written from the last to the first: for 2024 the 4 goes to position 10 and the
    // leading 2 to position 7.
    for (int i = 3; i >= 0; --i, year /= 10)
        today[static_cast<size_t>(7 + i)] = static_cast<char>('0' + year % 10);
    today[11] = 0;
    return today;
}

ProgramText StartupFailureText(int16_t initStatus) {
    switch (initStatus) {
        case kInitProfile:
            return ProgramText::StartupProfile;
        case kInitPriceList:
            return ProgramText::StartupPriceList;
        case kInitMemory:
            return ProgramText::StartupMemory;
        case kInitSystems:
            return ProgramText::StartupCatalogue;
        default:
            return ProgramText::StartupUnknown;
    }
}

void Startup::SetDirectories(const std::string& dataDirectory) {
    szDefPath = WithTrailingSlash(dataDirectory);
    szParmDirectory = szDefPath;
    AltOutput = 0;
}

// The current values go in as the starting point, so an option that is not given keeps its
// setting.
void Startup::ApplyProgParms(std::string_view commandLine) {
    ProgParms parms{AltOutput, szParmDirectory};
    GetProgParms(commandLine, parms);
    AltOutput = parms.AltOutput;
    szParmDirectory = parms.szParmDirectory;
}

int Startup::InitAll(PricingStartup& pricing, const Environment& env) {
    status_.InitCfg = 0;
    if (!InitAreas()) {
        status_.InitError = 3;
        status_.InitStatus = kInitMemory;
        return 8;
    }
    const int systems = cat_.GetSystems(szDefPath, status_.InitError);
    // Indexed whatever the outcome: a failed load leaves no catalogue, and so no texts.
    texts_.Index();
    // Needs the index just built, since the month names are program texts. It runs before the load
    // result is tested, so the date is set even when the catalogue failed, then with the default
    // names.
    today = ZEMOGetDate(texts_, env.Today());
    if (systems != 0) {
        status_.InitStatus = kInitSystems;
        return 8;
    }
    CopyHeadings();
    // InitCfg tells that the catalogue is loaded and its headings copied; it stays 1 when a
    // pricing step fails later.
    status_.InitCfg = 1;
    if (pricing.GetProfile() != 0) {
        status_.InitStatus = kInitProfile;
        return 8;
    }
    pricing.CopyTypeHeading();
    if (pricing.ReadPrices() != 0) {
        status_.InitStatus = kInitPriceList;
        return 8;
    }
    pricing.LoadSettings();
    status_.InitStatus = kInitDone;
    return 0;
}

// Returns 1 for success and 0 for failure, the reverse of InitAll.
int Startup::InitAreas() {
    if (!areas_.Allocate())
        return 0;
    texts_.ClearMsg1();
    return 1;
}

// Splits ten consecutive headings into code and name, skipping the character between them. A
// heading of 17 characters gives the code, 15 characters from h + 2 and the terminator left by the
// fill. One shorter than 2 characters, such as the single blank for a missing heading, gets a
// blank name.
void Startup::FillAttrTable(std::array<AttrName, 10>& table, int firstHeading) {
    for (size_t i = 0; i < table.size(); ++i) {
        AttrName& entry = table[i];
        int n = texts_.GetHeading(firstHeading + static_cast<int>(i), 17);
        const char* h = texts_.fBuf();
        entry.fill(0);
        if (n < 2) {
            entry[0] = h[0];
            std::fill(entry.begin() + 1, entry.begin() + 16, ' ');
            continue;
        }
        entry[0] = h[0];
        std::memcpy(entry.data() + 1, h + 2, static_cast<size_t>(n - 2));
    }
}

// Asking for at most N - 1 characters keeps the last byte of dest zero, so the copy is always
// terminated.
template <size_t N>
void Startup::CopyHeading(std::array<char, N>& dest, int number) {
    int n = texts_.GetHeading(number, static_cast<int>(N - 1));
    dest.fill(0);
    std::memcpy(dest.data(), texts_.fBuf(), static_cast<size_t>(n));
}

void Startup::CopyHeadings() {
    FillAttrTable(SlotTable, 470);
    FillAttrTable(BayTable, 460);
    CopyHeading(chPFDateHead, 290);
    CopyHeading(chTotPriceHead, 291);
    CopyHeading(chTotSysHead, 292);
}

void Startup::FreeResources() {
    areas_.Free();
    // Clear must come before Index, which would otherwise build its pointers again into blocks
    // about to be released.
    cat_.Clear();
    texts_.Index();  // the texts were in the catalogue's blocks
}

}  // namespace zemo
