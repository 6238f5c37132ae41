/*
 * Runs Startup::InitAll against a catalogue file written to a temporary directory, with fixed
 * surroundings and pricing steps that fail on request. The fixture joins one catalogue, its texts,
 * the working areas and the status, so a test can run start-up repeatedly and see what an earlier
 * run left behind. The tests read the results from the status fields, the recorded order of
 * pricing steps, the heading tables and the number of allocated blocks. A catalogue has to be
 * written before InitAll for start-up to reach the pricing steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "publisher/builder.h"
#include "refdata/startup.h"
#include "support/temp_dir.h"

namespace zemo {
namespace {

// Keeps the results independent of the machine and the clock, so the date text can be compared
// literally.
class FixedEnvironment : public Environment {
  public:
    std::string CurrentDirectory() const override { return "/"; }
    ScreenSize Screen() const override { return {1024, 768}; }
    std::time_t Now() const override { return 0; }
    // std::tm counts years from 1900 and months from 0, so 93, 4 and 7 give the "May 07 1993" that
    // the first test expects.
    std::tm Today() const override {
        std::tm t{};
        t.tm_year = 93;
        t.tm_mon = 4;
        t.tm_mday = 7;
        return t;
    }
    CountrySeparators Country() const override { return {}; }
};

// Pricing steps that fail where a test asks them to, and record the order they ran in.
class ScriptedPricing : public PricingStartup {
  public:
    int GetProfile() override { return Step("profile", failProfile); }
    void CopyTypeHeading() override { order += "heading "; }
    int ReadPrices() override { return Step("prices", failPrices); }
    void LoadSettings() override { order += "settings "; }
    bool failProfile = false, failPrices = false;
    std::string order;

  private:
    // The name is recorded before the result is chosen, so a failing step also shows up in the
    // order.
    int Step(const char* name, bool fail) {
        order += std::string(name) + " ";
        return fail ? 8 : 0;
    }
};

// Working areas whose block `failAt` cannot be had, as when memory runs out there.
class AreasFailingAt : public WorkAreas {
  public:
    int failAt = -1;

  protected:
    bool AllocateBlock(int block, std::vector<uint8_t>& area, size_t bytes) override {
        // The comparison comes first, so the refused block never reaches the real allocation; with
        // the default of -1 every block numbered from 0 goes through.
        return block != failAt && WorkAreas::AllocateBlock(block, area, bytes);
    }
};

class StartupTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // directory.
    void SetUp() override {
        ASSERT_TRUE(data_.ok());
        startup_.SetDirectories(dir_);
    }
    void WriteCatalogue(CatalogueBuilder& b) {
        ASSERT_TRUE(data_.Write("zemow.cfg", b.Build())) << b.error();
    }

    // Members are built in the order they are declared: dir_ reads data_, texts_ is made from
    // cat_, and startup_ from the four objects above it. Moving one of them up would hand over
    // something not yet constructed.
    TempDir data_{"zemo-startup"};
    const std::string dir_ = data_.path();
    Catalogue cat_;
    Texts texts_{cat_};
    AreasFailingAt areas_;
    LoadStatus status_;
    Startup startup_{cat_, texts_, areas_, status_};
    FixedEnvironment env_;
    ScriptedPricing pricing_;
};

TEST_F(StartupTest, LoadsInOrderAndCopiesTheHeadings) {
    CatalogueBuilder b;
    b.Record(0, 300, "D386", "Desktop");
    b.Heading(470, "I ISA bus 16-bit, long name");  // cut to 15 characters after the code
    b.Heading(471, "X");                            // too short: blanks
    b.Heading(460, "E Externally accessible");
    b.Heading(290, "Date");
    b.Heading(291, "Total price of everything");
    b.Heading(292, "Systems");
    WriteCatalogue(b);

    // Fatal on failure, because the tables read below are only meaningful after a complete
    // start-up.
    ASSERT_EQ(startup_.InitAll(pricing_, env_), 0);
    EXPECT_EQ(status_.InitStatus, kInitDone);
    EXPECT_EQ(status_.InitCfg, 1);
    EXPECT_EQ(pricing_.order, "profile heading prices settings ");
    EXPECT_STREQ(startup_.today.data(), "May 07 1993");

    // Row n comes from heading 470 + n: rows 0 and 1 are given above, while 472 is not in the
    // catalogue. Each row holds the code at index 0 and the name from index 1.
    EXPECT_EQ(startup_.SlotTable[0][0], 'I');
    EXPECT_STREQ(startup_.SlotTable[0].data() + 1, "ISA bus 16-bit,");
    EXPECT_EQ(startup_.SlotTable[1][0], 'X');
    EXPECT_EQ(std::string(startup_.SlotTable[1].data() + 1, 15), std::string(15, ' '));
    EXPECT_EQ(startup_.SlotTable[2][0], ' ');  // missing: a blank code and a blank name
    EXPECT_EQ(std::string(startup_.SlotTable[2].data() + 1, 15), std::string(15, ' '));
    EXPECT_STREQ(startup_.BayTable[0].data() + 1, "Externally acce");
    EXPECT_STREQ(startup_.chPFDateHead.data(), "Date");
    // These column headings have a shorter limit than the slot names: 14 characters remain here,
    // against 15 in the tables above.
    EXPECT_STREQ(startup_.chTotPriceHead.data(), "Total price of");
    EXPECT_STREQ(startup_.chTotSysHead.data(), "Systems");

    // the areas in their start-up state
    EXPECT_EQ(areas_.LastGroup(), -1);
    EXPECT_EQ(areas_.FreeSlots(), -1);
    EXPECT_EQ(areas_.NumSystems(), 1);
    EXPECT_EQ(areas_.LabelCount(), 0);
    EXPECT_EQ(areas_.LastRes(), 0);
    EXPECT_EQ(areas_.curline, 0);
    EXPECT_EQ(std::string(areas_.line(499)), std::string(53, ' '));
    EXPECT_EQ(areas_.ptrCus()[31], 0);
    EXPECT_EQ(areas_.ptrCus()[32], ' ');
    EXPECT_EQ(areas_.ptrFac()[14999], ' ');
}

TEST_F(StartupTest, EachFailingStepEndsStartUpWithItsStatus) {
    CatalogueBuilder b;
    b.Record(0, 300, "D386", "Desktop");
    WriteCatalogue(b);

    pricing_.failProfile = true;
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(status_.InitStatus, kInitProfile);
    EXPECT_EQ(status_.InitCfg, 1);  // the texts were there already

    // Assigning a fresh object clears both the failure flag and the recorded order, so the order
    // checked below belongs to this run alone.
    pricing_ = {};
    pricing_.failPrices = true;
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(status_.InitStatus, kInitPriceList);
    EXPECT_EQ(pricing_.order, "profile heading prices ");

    // failPrices is still set from the run before, yet the memory status is expected: the blocks
    // are asked for before the prices are read.
    areas_.failAt = 5;
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(status_.InitStatus, kInitMemory);
    EXPECT_EQ(status_.InitError, 3);
    EXPECT_EQ(areas_.blocksAllocated(), 5);  // the first five stay until FreeResources
    startup_.FreeResources();
    EXPECT_EQ(areas_.blocksAllocated(), 0);
}

// The first run finds no catalogue file and the second finds one with release 601; both give the
// same status, and only InitError (0 or 2) tells them apart. The empty order shows that no pricing
// step ran.
TEST_F(StartupTest, CatalogueFailuresGiveStatus5AndTheirCode) {
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(status_.InitStatus, kInitSystems);
    EXPECT_EQ(status_.InitError, 0);
    EXPECT_EQ(status_.InitCfg, 0);
    EXPECT_EQ(pricing_.order, "");

    CatalogueBuilder b;
    b.Release(601);
    b.Record(0, 300, "D386", "Desktop");
    WriteCatalogue(b);
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(status_.InitStatus, kInitSystems);
    EXPECT_EQ(status_.InitError, 2);
}

// The texts live in the catalogue's blocks: once those are released, by FreeResources or by a
// catalogue that fails to load, no look-up may still find them.
TEST_F(StartupTest, NoTextOutlivesItsCatalogue) {
    CatalogueBuilder b;
    b.Record(0, 300, "D386", "Desktop");
    b.Heading(290, "Date");
    WriteCatalogue(b);
    // Returns a copy, since the look-up buffer is filled again by the next call.
    const auto heading290 = [&] {
        texts_.GetHeading(290, 20);
        return std::string(texts_.fBuf());
    };

    ASSERT_EQ(startup_.InitAll(pricing_, env_), 0);
    EXPECT_EQ(heading290(), "Date");
    startup_.FreeResources();
    EXPECT_EQ(heading290(), " ");

    ASSERT_EQ(startup_.InitAll(pricing_, env_), 0);
    // The file name is joined to dir_ directly, so dir_ must end in a separator. The run before
    // succeeded, so this failing load has old texts to drop.
    std::filesystem::remove(dir_ + "zemow.cfg");
    EXPECT_EQ(startup_.InitAll(pricing_, env_), 8);
    EXPECT_EQ(heading290(), " ");
}

}  // namespace
}  // namespace zemo
