// Quotations in and out: the CSV and JSON exports read back with Python's csv and json
// modules, configurations built from part lists with their exit statuses, which systems fit a
// list, and the export-then-build round trip on the demo's quotations.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/build_cmd.h"
#include "cli/export_cmd.h"
#include "common/areas.h"
#include "common/atomicfile.h"
#include "common/trim.h"
#include "engine/workcfg.h"
#include "output/cff.h"
#include "publisher/builder.h"
#include "support/script_run.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

using Json = nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// What one tool run in this process leaves behind: its exit status and its two output streams.
struct Outcome {
    int rc;
    std::string out, err;
};

// The shop: four systems, cards that need a slot, an operating system whose media must be
// chosen, memory without limit.
//   SYSA  1000, one slot    SYSB  2000, three slots
//   SYSC   500, no slot     SYSD   800, three slots, but CARD excludes it
Bytes ShopCatalogue() {
    CatalogueBuilder b;
    auto sysA = b.Record(0, 300, "SYSA", "Small box");
    b.Text(sysA, "with a text line");
    b.Slots(sysA, 1, 16, 'F', "I");
    auto sysB = b.Record(0, 300, "SYSB", "Big box");
    b.Slots(sysB, 3, 16, 'F', "I");
    b.Record(0, 300, "SYSC", "Tiny box");
    auto sysD = b.Record(0, 300, "SYSD", "Locked box");
    b.Slots(sysD, 3, 16, 'F', "I");
    // The comma and the quotes are there for the CSV export, which has to quote this field.
    auto card = b.Record(2, 303, "CARD", "Card, \"fast\" 16-bit");
    auto cable = b.Record(2, 303, "CABLE", "Cable");
    // Picking CARD therefore asks about CABLE; the scripts answer "no", and a part list answers by
    // naming CABLE or not.
    b.Option(card, cable);
    b.Excludes(card, "SYSD");
    // The limit lies below the three slots of SYSB, so a third CARD there is refused for the count
    // and not for want of a slot.
    b.MaxCount(card, 2);
    b.NeedSlot(card, 1, 16, 'F', "I");
    b.Record(2, 303, "MEM", "Memory module");
    // Its price and line total come out as "n/a", and it adds nothing to the totals.
    b.Record(2, 303, "NOPRICE", "Part not in the price list");
    auto os = b.Record(4, 314, "OS", "Operating system");
    auto m35 = b.Record(4, 314, "$M35", "on 3.5in diskettes");
    auto m525 = b.Record(4, 314, "$M525", "on 5.25in diskettes");
    // Both media belong to group 3 of OS, and the group must be answered: OS cannot be taken
    // without one of them.
    b.Exclusive(os, 3, m35);
    b.Exclusive(os, 3, m525);
    b.ExclusiveRequired(os, 3);
    b.Heading(12, "Total");
    b.Heading(28, "n/a");
    b.Heading(31, "Config Id:");
    return b.Build();
}

// The columns must agree with the profile below: the part number starts at column 1, the price
// fills the nine columns 11 to 19. In the SYSA row "1000.00" ends at column 19, as the other
// prices do.
constexpr std::string_view kShopPrices =
    "SYSA        1000.00\r\n"
    "SYSB        2000.00\r\n"
    "SYSC         500.00\r\n"
    "SYSD         800.00\r\n"
    "CARD         123.45\r\n"
    "CABLE         10.00\r\n"
    "MEM           50.00\r\n"
    "OS            99.50\r\n";

// Three options on the same list: as it stands, with discounts, without decimals.
constexpr std::string_view kShopProfile =
    "PriceFile\r\nHeading = List prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
    "PricePos = 11\r\nPriceLth = 9\r\nFormula = P\r\nDate = 01 May 1993\r\n"
    "PriceFile\r\nHeading = Dealer prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
    "PricePos = 11\r\nPriceLth = 9\r\nFormula = P\r\nDiscount\r\n"
    "PriceFile\r\nHeading = Whole prices\r\nFilename = PRICES.DAT\r\nPartPos = 1\r\n"
    "PricePos = 11\r\nPriceLth = 9\r\nFormula = P\r\nNoDecimals = yes\r\n";

// What Python makes of a file: the csv module's rows, or the json module's object, as JSON.
Json ReadWithPython(const std::string& path, bool csv) {
    // The strict reader raises an error on malformed quoting instead of guessing, and `newline=''`
    // hands it the line ends untranslated.
    const std::string program = csv ? "import csv, json, sys\n"
                                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                      "    print(json.dumps(list(csv.reader(f, strict=True))))\n"
                                    : "import json, sys\n"
                                      "with open(sys.argv[1], encoding='utf-8') as f:\n"
                                      "    print(json.dumps(json.load(f)))\n";
    const std::string script = path + ".py";
    std::ofstream(script) << program;
    const std::string answer = path + ".read";
    const std::string command = "/usr/bin/python3 " + script + " " + path + " > " + answer;
    // A script that fails gives JSON null, which equals no expected rows and is no object, so the
    // caller's checks fail.
    if (std::system(command.c_str()) != 0)
        return nullptr;
    std::ifstream in(answer);
    // Parsing without exceptions gives a discarded value on bad text, which fails the caller's
    // checks in the same way.
    return Json::parse(in, nullptr, false);
}

// Calls a command's entry function directly, with "zemo" and the command name put in front of the
// arguments as a shell would pass them.
Outcome RunTool(int (*tool)(int, char**, std::ostream&, std::ostream&), std::string name,
                std::vector<std::string> args) {
    args.insert(args.begin(), {"zemo", std::move(name)});
    std::vector<char*> argv;
    // The pointers refer to the strings in `args`, so the vector must not grow from here on.
    for (std::string& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int rc = tool(static_cast<int>(argv.size()), argv.data(), out, err);
    return {rc, out.str(), err.str()};
}

// The part numbers of a saved configuration's lines, description lines as "".
std::vector<std::string> SavedParts(const std::string& path) {
    // Goes through the program's own decoder, so a file that is missing or does not decode gives
    // the "(not loaded)" entry, which then shows up in the failed comparison.
    std::optional<Bytes> image = ReadWholeFile(path);
    WorkAreas areas;
    if (!image || !areas.Allocate() || DecodeConfig(*image, areas) != 0)
        return {"(not loaded)"};
    WorkConfig cfg(areas);
    std::vector<std::string> parts;
    // The stored part number is padded; trimming turns the blank one of a description line into
    // "".
    for (int line = 0; line < areas.curline; ++line)
        parts.emplace_back(TrimPadding(cfg.ColPartNum(line)));
    return parts;
}

// Gives each test a folder of its own holding the shop's catalogue, profile and price list.
// Scripts and tools run on that folder, and their output files land there too.
class PartListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-written shop.
        ASSERT_TRUE(dir_.ok());
        ::setenv("SOURCE_DATE_EPOCH", "0", 1);
        const Bytes cat = ShopCatalogue();
        ASSERT_FALSE(cat.empty());
        ASSERT_TRUE(dir_.Write("zemow.cfg", cat) && dir_.Write("pricing.pro", kShopProfile) &&
                    dir_.Write("PRICES.DAT", kShopPrices));
    }
    // ASSERT leaves this helper but not the test that called it: a failed script is recorded and
    // the test goes on to its own checks.
    void Script(const std::string& text) {
        std::string err;
        ASSERT_EQ(RunScriptText(data_, data_, text, &err), 0) << err;
    }
    // Returns the full path for use as a tool argument. It uses EXPECT because ASSERT cannot stand
    // in a function that returns a value.
    std::string List(const std::string& name, const std::string& text) {
        EXPECT_TRUE(dir_.Write(name, text));
        return data_ + name;
    }

    // Must stay above `data_`, which is initialised from it; members are set up in the order of
    // their declaration.
    TempDir dir_{"zemo-partlist"};
    // Names are appended directly, as in `data_ + "q"`, so the path has to end with its separator.
    const std::string data_ = dir_.path();
};

// Runs one configuration through four endings and has both exports read by Python, so that the
// writers are judged by independent readers and not by this program's own code.
TEST_F(PartListTest, ExportsReadBackWithPython) {
    struct Case {
        const char* name;
        std::string script;  // after the configuration is made
        Rows csv;
        std::vector<std::pair<std::string, Json>> json;  // JSON pointer -> value
    };
    const std::string quoted = "Card, \"fast\" 16-bit";
    // The sums: 1000.00 + 123.45 = 1123.45, with nothing for NOPRICE. Without decimals 123.45
    // becomes 123 and the total 1123. A discount of 10 makes 900.00 and 111.10 (from 111.105),
    // together 1011.10. Three systems give 3 x 123.45 = 370.35 and 3 x 1123.45 = 3370.35, while
    // the total per system stays at 1123.45. Options count from 0, so "pricing 2" is the third of
    // the profile.
    const std::vector<Case> cases = {
        {"description lines, a comma and a quote",
         "",
         {{"line", "part_number", "description", "unit_price", "quantity", "line_total"},
          {"1", "SYSA", "Small box", "1000.00", "1", "1000.00"},
          {"2", "", "with a text line", "", "", ""},
          {"3", "CARD", quoted, "123.45", "1", "123.45"},
          {"4", "NOPRICE", "Part not in the price list", "n/a", "1", "n/a"},
          {"", "", "Total", "", "", "1123.45"}},
         {{"/lines/0/kind", "system"},
          {"/lines/1/kind", "description"},
          {"/lines/1/part_number", nullptr},
          {"/lines/2/kind", "part"},
          {"/lines/2/description", quoted},
          {"/lines/3/unit_price", nullptr},
          {"/lines/3/price_text", "n/a"},
          {"/slots/0/occupant", quoted},
          {"/slots/0/line", 3},
          {"/customer/Config Id:", "Q-7"},
          {"/price_list_date", "01 May 1993"},
          {"/totals/all_systems", 1123.45}}},
        {"NoDecimals",
         "pricing 2\n",
         {{"line", "part_number", "description", "unit_price", "quantity", "line_total"},
          {"1", "SYSA", "Small box", "1000", "1", "1000"},
          {"2", "", "with a text line", "", "", ""},
          {"3", "CARD", quoted, "123", "1", "123"},
          {"4", "NOPRICE", "Part not in the price list", "n/a", "1", "n/a"},
          {"", "", "Total", "", "", "1123"}},
         {{"/pricing_option/number", 2},
          {"/pricing_option/heading", "Whole prices"},
          {"/lines/2/unit_price", 123},
          {"/totals/per_system", 1123}}},
        {"a discount option",
         "pricing 1 10 5\n",
         {{"line", "part_number", "description", "unit_price", "quantity", "line_total"},
          {"1", "SYSA", "Small box", "900.00", "1", "900.00"},
          {"2", "", "with a text line", "", "", ""},
          {"3", "CARD", quoted, "111.10", "1", "111.10"},
          {"4", "NOPRICE", "Part not in the price list", "n/a", "1", "n/a"},
          {"", "", "Total", "", "", "1011.10"}},
         {{"/discounts/hardware", 10}, {"/discounts/software", 5}, {"/lines/0/unit_price", 900.0}}},
        {"several systems",
         "systems 3\n",
         {{"line", "part_number", "description", "unit_price", "quantity", "line_total"},
          {"1", "SYSA", "Small box", "1000.00", "3", "3000.00"},
          {"2", "", "with a text line", "", "", ""},
          {"3", "CARD", quoted, "123.45", "3", "370.35"},
          {"4", "NOPRICE", "Part not in the price list", "n/a", "3", "n/a"},
          {"", "", "Total", "", "", "3370.35"}},
         {{"/systems", 3},
          {"/lines/2/quantity", 3},
          {"/totals/per_system", 1123.45},
          {"/totals/all_systems", 3370.35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "no" declines CABLE. CARD takes the single slot of SYSA, which the `/slots/0`
        // pointers look at, and the case's own lines come last before the exports, so they act on
        // the finished configuration.
        Script(
            "customer 1 Q-7\ncommand 300\npick SYSA\nenter\nbutton 4\npick CARD\nenter\nno\n"
            "pick NOPRICE\nenter\ncancel\n" +
            c.script + "export-csv " + data_ + "q\nexport-json " + data_ + "q\n");
        const std::optional<Bytes> bytes = ReadWholeFile(data_ + "q.csv");
        ASSERT_TRUE(bytes);
        const std::string csv(bytes->begin(), bytes->end());
        // Every row ends with CR LF; no byte-order mark.
        EXPECT_EQ(csv.rfind("line,", 0), 0u);
        EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
        // Equal counts go with the check of the last two characters: a single bare LF anywhere
        // would upset the balance.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'),
                  std::count(csv.begin(), csv.end(), '\r'));
        EXPECT_EQ(ReadWithPython(data_ + "q.csv", true), Json(c.csv));
        // The object test also covers the null or discarded value that stands for a failed read.
        const Json json = ReadWithPython(data_ + "q.json", false);
        ASSERT_TRUE(json.is_object());
        for (const auto& [pointer, value] : c.json)
            EXPECT_EQ(json.at(Json::json_pointer(pointer)), value) << pointer;
        EXPECT_EQ(json["program_version"], "v2.00W");
        // The total is a row in the CSV but not a line in the JSON, hence four lines against five
        // rows below the CSV heading.
        EXPECT_EQ(json["lines"].size(), 4u);
    }
}

// Builds from a list and compares the exit status, the saved lines and the refusals. Status 1 goes
// with a file that was still written, holding whatever could be added.
TEST_F(PartListTest, BuildAnswersTheDialogsFromTheList) {
    struct Case {
        const char* name;
        std::string list;
        int rc;
        std::vector<std::string> parts;    // the saved lines' part numbers
        std::vector<std::string> refused;  // "refused: ..." lines printed
    };
    // A refusal does not end the run: OS without its media is left out, yet the MEM after it is
    // added. Quantities are filled as far as they go: CARD 3 on SYSB stops at the maximum of 2,
    // and CARD 2 on SYSA at its one slot. The chosen $M35 shows as a line with an empty part
    // number. A "#" comment and a CSV row of empty fields add nothing.
    const std::vector<Case> cases = {
        {"an optional part taken", "SYSA\nCARD\nCABLE\n", 0, {"SYSA", "", "CARD", "CABLE"}, {}},
        {"an optional part declined", "SYSA\nCARD\n", 0, {"SYSA", "", "CARD"}, {}},
        {"a group answered by a listed member",
         "SYSA\nOS\n$M35   # the media\n",
         0,
         {"SYSA", "", "OS", ""},
         {}},
        {"a group that the list does not answer",
         "SYSA\nOS\nMEM\n",
         1,
         {"SYSA", "", "MEM"},
         {"refused: OS"}},
        {"a quantity of 3", "SYSB\nMEM 3\n", 0, {"SYSB", "MEM", "MEM", "MEM"}, {}},
        {"a maximum count",
         "SYSB\nCARD 3\n",
         1,
         {"SYSB", "CARD", "CARD"},
         {"refused: CARD (1 of 3 not added)"}},
        {"no free slot",
         "SYSA\nCARD 2\n",
         1,
         {"SYSA", "", "CARD"},
         {"refused: CARD (1 of 2 not added)"}},
        {"an unknown part number",
         "SYSA\nNOSUCH\nMEM\n",
         1,
         {"SYSA", "", "MEM"},
         {"refused: NOSUCH"}},
        {"a CSV list",
         "part_number,quantity\r\nSYSB,1\r\nMEM,2\r\n,\r\n",
         0,
         {"SYSB", "MEM", "MEM"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases save under one name; a file left from the case before could otherwise pass for
        // this one's result.
        std::filesystem::remove(data_ + "B.CFF");
        // The output is given without an extension and is read back as B.CFF, so the tool adds it.
        const Outcome o = RunTool(RunBuildCommand, "build",
                                  {"-C", data_, List("list", c.list), "-o", data_ + "B"});
        EXPECT_EQ(o.rc, c.rc) << o.out << o.err;
        EXPECT_EQ(SavedParts(data_ + "B.CFF"), c.parts) << o.out;
        std::vector<std::string> refused;
        // The output also has other lines, such as the "why:" explanations; the comparison takes
        // just those that name a refused part.
        std::istringstream lines(o.out);
        for (std::string l; std::getline(lines, l);)
            if (l.rfind("refused: ", 0) == 0)
                refused.push_back(l);
        EXPECT_EQ(refused, c.refused) << o.out;
    }
}

TEST_F(PartListTest, BuildRefusalsCarryTheirExplanation) {
    // The list names OS but neither of its media, so the required group 3 stays open and OS is
    // refused.
    const Outcome o = RunTool(RunBuildCommand, "build",
                              {"-C", data_, List("l", "SYSA\nOS\n"), "-o", data_ + "B.CFF"});
    EXPECT_EQ(o.rc, 1);
    // Which part, which rule, the group's members named.
    EXPECT_NE(o.out.find("why: rule: exclusive option group 3 of OS \"Operating system\" must be "
                         "answered"),
              std::string::npos)
        << o.out;
    // Both members must be named, as they are the part numbers that could be added to the list to
    // answer the group.
    EXPECT_NE(o.out.find("why: involved: member: $M35 \"on 3.5in diskettes\""), std::string::npos);
    EXPECT_NE(o.out.find("why: involved: member: $M525"), std::string::npos);
}

// Status 2 stands for a run that could not be done as asked, against 1 for a build with parts
// refused. NOSYS shows that a bad `--system` belongs here, while an unknown part in the list is
// just a refusal.
TEST_F(PartListTest, BuildErrorsAreUsageOrDataErrors) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"no base system", {List("l1", "MEM\n"), "-o", data_ + "B"}},
        {"a quantity that is no number", {List("l2", "SYSA\nMEM x\n"), "-o", data_ + "B"}},
        {"a quote left open", {List("l3", "part_number\r\n\"SYSA\r\n"), "-o", data_ + "B"}},
        {"no output", {List("l4", "SYSA\n")}},
        {"an output that is no .CFF", {List("l5", "SYSA\n"), "-o", data_ + "B.TXT"}},
        {"a list that is not there", {data_ + "nosuch", "-o", data_ + "B"}},
        {"an unknown --system", {List("l6", "MEM\n"), "--system", "NOSYS", "-o", data_ + "B"}},
    };
    for (const auto& [name, args] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> all = {"-C", data_};
        all.insert(all.end(), args.begin(), args.end());
        // The shop folder goes first in each case, so the error comes from the arguments under
        // test and not from missing data.
        const Outcome o = RunTool(RunBuildCommand, "build", all);
        EXPECT_EQ(o.rc, 2) << o.out;
        EXPECT_NE(o.err, "");
    }
}

// Neither export nor build writes over a file it reads, under any name: a link in the output
// folder to the configuration itself or to another one of the run, a part list given as the
// output.
TEST_F(PartListTest, NoWriterReplacesItsOwnInput) {
    Script("command 300\npick SYSA\nenter\nsave-as " + data_ + "Q\nsave-as " + data_ + "R\n");
    const std::optional<Bytes> q = ReadWholeFile(data_ + "Q.CFF");
    const std::optional<Bytes> r = ReadWholeFile(data_ + "R.CFF");
    ASSERT_TRUE(q && r);
    std::filesystem::create_directory(data_ + "out");
    // A link's target is resolved from the folder that holds the link, hence the "../". Q.csv
    // leads back to the file being exported, R.csv to the other input of the same run.
    std::filesystem::create_symlink("../Q.CFF", data_ + "out/Q.csv");
    std::filesystem::create_symlink("../Q.CFF", data_ + "out/R.csv");
    const Outcome exported =
        RunTool(RunExportCommand, "export",
                {"-C", data_, "--csv", "-o", data_ + "out", data_ + "Q.CFF", data_ + "R.CFF"});
    // Both exports are refused, each with its own reason: one output is its own source, the other
    // is a different file of the run.
    EXPECT_EQ(exported.rc, 2);
    EXPECT_NE(exported.err.find("Q.CFF: not done: " + data_ + "out/Q.csv is the file itself"),
              std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("R.CFF: not done: " + data_ + "out/R.csv is " + data_ +
                                "Q.CFF, a file of this run"),
              std::string::npos)
        << exported.err;
    // The messages alone would not show that nothing was written, so the bytes are compared with
    // those read before the run.
    EXPECT_EQ(ReadWholeFile(data_ + "Q.CFF"), q);
    EXPECT_EQ(ReadWholeFile(data_ + "R.CFF"), r);

    // The list is named .CFF because another extension is refused as an output anyway; this way
    // the run gets as far as comparing the two files.
    const std::string list = List("L.CFF", "SYSA\n");
    const Outcome built = RunTool(RunBuildCommand, "build", {"-C", data_, list, "-o", list});
    EXPECT_EQ(built.rc, 2);
    EXPECT_NE(built.err.find("is the part list itself"), std::string::npos) << built.err;
    EXPECT_EQ(ReadWholeFile(list), (Bytes{'S', 'Y', 'S', 'A', '\n'}));
}

// SYSA and SYSB take the list. SYSC is the cheapest box but has no slot for CARD, and CARD
// excludes SYSD, so both come after the systems that fit.
TEST_F(PartListTest, FitPutsTheSystemsThatTakeTheListFirstCheapestFirst) {
    const std::string list = List("fit", "CARD\nOS\n$M35\n");
    const Outcome o = RunTool(RunFitCommand, "fit", {"-C", data_, "--json", list});
    ASSERT_EQ(o.rc, 0) << o.err;
    const Json rows = Json::parse(o.out);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> order = {"SYSA", "SYSB", "SYSC", "SYSD"};
    const std::vector<bool> fits = {true, true, false, false};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(rows[i]["system"], order[i]) << o.out;
        EXPECT_EQ(rows[i]["fits"], fits[i]);
    }
    // CARD and OS add 123.45 + 99.50 = 222.95 to the 1000.00 of SYSA and the 2000.00 of SYSB. CARD
    // uses one slot, which leaves 0 of 1 and 2 of 3.
    EXPECT_EQ(rows[0]["total"], 1222.95);
    EXPECT_EQ(rows[0]["free_slots"], 0);
    EXPECT_EQ(rows[1]["total"], 2222.95);
    EXPECT_EQ(rows[1]["free_slots"], 2);
    // The first refusal of each, with the rule that made it.
    EXPECT_EQ(rows[2]["refused"], "CARD");
    // The entry number tells the two refusals of CARD apart: here the missing slot, for SYSD the
    // exclusion.
    EXPECT_NE(rows[2]["why"].dump().find("entry 329 of CARD"), std::string::npos) << rows[2];
    EXPECT_EQ(rows[3]["refused"], "CARD");
    EXPECT_NE(rows[3]["why"].dump().find("entry 315 of CARD"), std::string::npos) << rows[3];

    // The same as a table; no system takes a list with a part none offers.
    const Outcome table = RunTool(RunFitCommand, "fit", {"-C", data_, list});
    // The table writes the total with a thousands separator, unlike the plain number in the JSON.
    EXPECT_EQ(table.out.substr(0, table.out.find('\n')),
              "fits     SYSA     Small box                            1,222.95   0 free slots,  "
              "0 free bays");
    // Status 1 means that no system fits; it is not a usage error.
    EXPECT_EQ(RunTool(RunFitCommand, "fit", {"-C", data_, List("none", "NOSUCH\n")}).rc, 1);
}

// A quotation of the demo exported as CSV and built again is the same file, byte for byte.
TEST(PartListRoundTrip, ExportThenBuildGivesTheSameFile) {
    // Stands outside the fixture because it works on the demo's data; the folder made here just
    // takes the files that the three steps write.
    TempDir dir{"zemo-roundtrip"};
    ASSERT_TRUE(dir.ok());
    ::setenv("SOURCE_DATE_EPOCH", "0", 1);
    const std::string demo = std::string(ZEMO_BINARY_DIR) + "/data/demo";
    const std::string w = dir.path();
    // The configurations of the golden scripts, each for one system.
    const std::vector<std::pair<std::string, std::string>> quotations = {
        {"Q1",
         "command 300\npick D433\nenter\ntake HD210\nbutton 4\npick NET16\nenter\npick "
         "NET16\nenter\npick TAPE250\nenter\nno\npick CDROM\nenter\ncancel\n"},
        {"Q2",
         "command 300\npick D325SX\nenter\ntake HD120\nno\nbutton 4\npick FDD144\nenter\n"
         "cancel\n"},
        {"Q3", "command 300\npick C425SX\nenter\ntake HD120\nno\n"},
        {"QUOTE", "command 300\npick D325SX\nenter\ntake HD210\nno\n"},
        {"TOWER",
         "command 300\npick T433E\nenter\ntake HD340S\nyes\nno\nno\nbutton 2\npick MON17\n"
         "enter\ntake VGA1MB\nbutton 3\npick LNGUS\nenter\ntake KB101US\nbutton 5\n"
         "pick HDOS50\nenter\ntake $MED35\ncancel\n"},
    };
    // Three steps for each quotation: a script saves NAME.CFF, export writes NAME.csv, and build
    // makes NAME-2.CFF from that CSV. The dialogs that the script answered with "take", "yes" or
    // "no" must now be answered from the listed parts alone.
    for (const auto& [name, script] : quotations) {
        SCOPED_TRACE(name);
        std::string err;
        ASSERT_EQ(RunScriptText(demo, w, script + "save-as " + w + name + "\n", &err), 0) << err;
        // No output folder is given; the CSV lands beside the configuration, where the build step
        // reads it.
        const Outcome exported =
            RunTool(RunExportCommand, "export", {"-C", demo, "--csv", w + name + ".CFF"});
        ASSERT_EQ(exported.rc, 0) << exported.err;
        // The second name keeps the first file in place for the comparison.
        const Outcome built = RunTool(RunBuildCommand, "build",
                                      {"-C", demo, w + name + ".csv", "-o", w + name + "-2.CFF"});
        // Status 0 means no part was refused, so a difference in the bytes below cannot come from
        // a part left out and reported.
        EXPECT_EQ(built.rc, 0) << built.out << built.err;
        EXPECT_EQ(ReadWholeFile(w + name + "-2.CFF"), ReadWholeFile(w + name + ".CFF"))
            << built.out;
    }
}

}  // namespace
}  // namespace zemo
