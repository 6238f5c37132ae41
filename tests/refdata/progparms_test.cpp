/*
 * Checks the small pieces used at startup: parsing the command line, scaling to the screen,
 * formatting the date and choosing the text for a failed start. Each is called directly with fixed
 * values, and the tests share no state. Parsing runs as a parameterised test over a table of
 * lines, while the others loop over local tables or list their checks.
 */
#include <gtest/gtest.h>

#include "refdata/startup.h"

namespace zemo {
namespace {

struct ProgParmsCase {
    const char* line;
    int16_t altOutput;
    const char* directory;  // szParmDirectory afterwards; it starts as "/data/"
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProgParmsCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ProgParmsCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class GetProgParmsTest : public ::testing::TestWithParam<ProgParmsCase> {};

TEST_P(GetProgParmsTest, ParsesLikeTheDesktopProgram) {
    const ProgParmsCase& c = GetParam();
    // A directory is preset so that a line which sets none, or is given up halfway, can be seen to
    // leave it alone.
    ProgParms parms{0, "/data/"};
    GetProgParms(c.line, parms);
    EXPECT_EQ(parms.AltOutput, c.altOutput) << c.line;
    EXPECT_EQ(parms.szParmDirectory, c.directory) << c.line;
}

// A directory gets a closing slash unless it already has one, so a bare "-s" gives "/". An unknown
// option ends parsing, which is why the -a in "-x -a" has no effect.
INSTANTIATE_TEST_SUITE_P(
    Grammar, GetProgParmsTest,
    ::testing::Values(ProgParmsCase{"", 0, "/data/"}, ProgParmsCase{"-a", 1, "/data/"},
                      ProgParmsCase{"-s c:\\cfg", 0, "c:\\cfg/"},
                      ProgParmsCase{"-sc:\\cfg", 0, "c:\\cfg/"},
                      ProgParmsCase{"-a -s d:\\x", 1, "d:\\x/"},
                      // a dash inside the directory starts an option; "d" is none, so parsing stops
                      // and the directory collected so far is dropped
                      ProgParmsCase{"-s c:\\my-dir", 0, "/data/"}, ProgParmsCase{"-x", 0, "/data/"},
                      ProgParmsCase{"-x -a", 0, "/data/"}, ProgParmsCase{"a", 0, "/data/"},
                      ProgParmsCase{"-s /etc/zemo/", 0, "/etc/zemo/"},
                      ProgParmsCase{"-s /", 0, "/"},
                      // blanks never end anything: they are skipped inside the directory too
                      ProgParmsCase{"-s /my dir", 0, "/mydir/"},
                      ProgParmsCase{"-s /cfg -a", 1, "/cfg/"}, ProgParmsCase{"-s", 0, "/"}));

// Up to a width of 640 each side is scaled by itself, as 960 / 480 = 2.0 shows. Beyond that the
// width alone picks one factor for both: 641 by 100 gives 1.1 twice.
TEST(ScaleFactors, FollowTheScreen) {
    struct Case {
        int w, h;
        float x, y;
    } cases[] = {
        {640, 480, 1.0f, 1.0f}, {800, 600, 1.1f, 1.1f},         {1024, 768, 1.3f, 1.3f},
        {640, 960, 1.0f, 2.0f}, {320, 200, 0.5f, 200 / 480.0f}, {1920, 480, 1.3f, 1.3f},
        {641, 100, 1.1f, 1.1f},
    };
    for (const Case& c : cases) {
        ScaleFactors f = ComputeScaleFactors({c.w, c.h});
        EXPECT_FLOAT_EQ(f.Xfac, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.Yfac, c.y) << c.w << "x" << c.h;
    }
}

TEST(ZEMOGetDate, MonthTwoDigitDayAndYear) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 below stand for December
    // 2026.
    t.tm_year = 70;
    t.tm_mon = 0;
    t.tm_mday = 1;
    EXPECT_STREQ(ZEMOGetDate(EnglishWords(), t).data(), "Jan 01 1970");
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 22;
    EXPECT_STREQ(ZEMOGetDate(EnglishWords(), t).data(), "Dec 22 2026");
}

// The month names are the catalogue's, in the date's three characters.
TEST(ZEMOGetDate, MonthNamesOfTheCatalogueFillThreeCharacters) {
    // Supplies one name of the right length, one too long and one too short: "Sept" is cut to
    // "Sep" and "M" is filled up with blanks. Other texts fall back to English, as the January
    // case shows.
    class Months final : public ProgramWords {
      public:
        std::string Program(ProgramText id) const override {
            switch (id) {
                case ProgramText::MonthMar:
                    return "M\xE4r";  // the window character set's "ä"
                case ProgramText::MonthSep:
                    return "Sept";
                case ProgramText::MonthMay:
                    return "M";
                default:
                    return std::string(EnglishText(id));
            }
        }
    };
    const struct {
        int month;
        const char* date;
    } cases[] = {{2, "M\xE4r 05 2027"}, {8, "Sep 05 2027"}, {4, "M   05 2027"}, {0, "Jan 05 2027"}};
    for (const auto& c : cases) {
        std::tm t{};
        t.tm_year = 127;
        t.tm_mon = c.month;
        t.tm_mday = 5;
        EXPECT_STREQ(ZEMOGetDate(Months(), t).data(), c.date) << c.month;
    }
}

TEST(StartupFailureText, OneTextPerStatus) {
    EXPECT_EQ(EnglishText(StartupFailureText(kInitProfile)),
              "Unable to read\npricing profile file");
    EXPECT_EQ(EnglishText(StartupFailureText(kInitPriceList)), "Unable to read\nprice list file");
    EXPECT_EQ(EnglishText(StartupFailureText(kInitMemory)), "Unable to allocate sufficient memory");
    EXPECT_EQ(EnglishText(StartupFailureText(kInitSystems)),
              "Unable to read\nsystems configuration file");
    // Statuses without a text of their own, 0 among them, get the general message.
    EXPECT_EQ(EnglishText(StartupFailureText(0)), "Unknown error on startup");
    EXPECT_EQ(EnglishText(StartupFailureText(9)), "Unknown error on startup");
}

}  // namespace
}  // namespace zemo
