/*
 * Checks how an error number becomes the text of a message box. The tests set the shared load
 * status and then ask the box for its text: InitCfg selects built-in or catalogue texts, and the
 * file name and line number are appended when present.
 */
#include "display/errorbox.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace zemo {
namespace {

class ErrorBoxTest : public ::testing::Test {
  protected:
    test::TextCatalogue tc;
    test::FakeUi ui;
    LoadStatus status;
    // Declared last because it is built from the three members above.
    ErrorBox box{tc.texts, ui, status};
};

TEST_F(ErrorBoxTest, UsesTheBuiltInTextsBeforeTheCatalogueIsLoaded) {
    status.InitCfg = 0;
    box.DoError(0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Input File cannot be opened   ");
    EXPECT_EQ(ui.boxes[0].caption, "");
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(ui.boxes[0].icon, BoxIcon::Stop);
    EXPECT_EQ(box.ErrorText(3), "Initialization memory shortage");
    EXPECT_EQ(box.ErrorText(7), std::string(30, ' '));
}

TEST_F(ErrorBoxTest, NamesTheFileAndTheLine) {
    status.InitCfg = 1;
    EXPECT_EQ(box.ErrorText(15), "Nesting too deep              ");
    EXPECT_EQ(box.ErrorText(99), std::string(30, ' '));  // a message the catalogue lacks

    status.fName = "PRICES.DAT";
    status.LineNum = 12;
    EXPECT_EQ(box.ErrorText(13),
              "Price table is full           \n File = PRICES.DAT\n Line Number = 12");
    EXPECT_EQ(box.dLineNum(), "12");

    // Line number 0 drops the line part, and the file name is cut to 12 characters.
    status.LineNum = 0;
    status.fName = "AVERYLONGNAME.DAT";
    EXPECT_EQ(box.ErrorText(13), "Price table is full           \n File = AVERYLONGNAM");
    EXPECT_EQ(box.dfName(), "AVERYLONGNAM");

    // A blank file name suppresses the line number too, although it is 5 here.
    status.fName = "            ";  // blank: no file being read
    status.LineNum = 5;
    EXPECT_EQ(box.ErrorText(13), "Price table is full           ");
}

}  // namespace
}  // namespace zemo
