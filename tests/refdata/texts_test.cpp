#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"
#include "support/odd_catalogue_builder.h"

namespace zemo {
namespace {

class TextsTest : public ::testing::Test {
  protected:
    template <class Builder>
    void Load(Builder& b) {
        Bytes file = b.Build();
        ASSERT_FALSE(file.empty()) << b.error();
        int16_t err = -1;
        ASSERT_EQ(cat_.Load(file, err), 0);
        texts_.Index();
    }
    std::string Heading(int number, int max) {
        int n = texts_.GetHeading(number, max);
        EXPECT_EQ(texts_.fBuf()[n], 0);
        return texts_.fBuf();
    }
    std::string Msg1() const { return std::string(texts_.msg1.data(), kMsgLineChars); }

    Catalogue cat_;
    Texts texts_{cat_};
};

TEST_F(TextsTest, HeadingLengthsAndMissingTexts) {
    CatalogueBuilder b;
    b.Heading(10, "Twenty-five characters ok");
    b.Heading(11, "");
    Load(b);
    EXPECT_EQ(Heading(10, 20), "Twenty-five characte");
    EXPECT_EQ(Heading(10, 30), "Twenty-five characters ok");
    EXPECT_EQ(Heading(11, 30), "");   // a stored text of no characters
    EXPECT_EQ(Heading(12, 30), " ");  // a missing heading is one blank
    char buf[8] = "xxxxxxx";
    TextRequest req{kGroupHeadings, 12, 5, buf};
    EXPECT_EQ(texts_.GetText(req), 0);
    EXPECT_EQ(req.Length, 1);
    EXPECT_EQ(std::string(buf, 7), "     xx");  // the room is blanked, nothing beyond it
}

// The program's own texts: the catalogue's where it gives them (whole, no look-up length, no
// placeholder), the English default where it does not, and no catalogue at all gives English.
TEST_F(TextsTest, ProgramTextsComeFromTheCatalogueOrTheirEnglishDefault) {
    EXPECT_EQ(texts_.Program(ProgramText::WhyHint), "Why? Click here or press Shift+F1");
    CatalogueBuilder b;
    const std::string longer(120, 'x');
    b.Program(ProgramText::ExplanationCaption, "Warum abgelehnt?");
    b.Program(ProgramText::TraceCaption, longer);
    b.Program(ProgramText::WhyTipMore, "&&&&");
    b.Heading(1000, "a heading of the same number");
    Load(b);
    texts_.ArmMsgText("SHOULD-NOT-APPEAR");
    EXPECT_EQ(texts_.Program(ProgramText::WhyTipMore), "&&&&");
    EXPECT_EQ(texts_.Program(ProgramText::ExplanationCaption), "Warum abgelehnt?");
    EXPECT_EQ(texts_.Program(ProgramText::TraceCaption), longer);
    EXPECT_TRUE(texts_.HasProgram(ProgramText::TraceCaption));
    EXPECT_EQ(texts_.Program(ProgramText::WhyHint), "Why? Click here or press Shift+F1");
    EXPECT_FALSE(texts_.HasProgram(ProgramText::WhyHint));
    EXPECT_TRUE(texts_.MsgTextArmed());  // only the numbered look-up fills the placeholder
    EXPECT_EQ(Heading(1000, 80), "a heading of the same number");
}

TEST(ProgramTextsTable, FillInAndLookUp) {
    struct Case {
        const char* pattern;
        const char* filled;
    };
    const Case cases[] = {
        {"%1 priced lines summed", "3 priced lines summed"},
        {"%2 of %1", "B of 3"},
        {"100%% of %1", "100% of 3"},
        {"%9 past the arguments", " past the arguments"},
        {"a lone % and %x", "a lone % and %x"},
        {"ends in %", "ends in %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillIn(c.pattern, {"3", "B"}), c.filled) << c.pattern;
    for (const ProgramTextInfo& t : ProgramTexts()) {
        EXPECT_EQ(FindProgramText(static_cast<uint16_t>(t.id)), &t);
        EXPECT_FALSE(t.english.empty());
        EXPECT_FALSE(t.use.empty());
    }
    EXPECT_EQ(FindProgramText(999), nullptr);
    EXPECT_EQ(FindProgramText(1), nullptr);
}

// docs/catalogue.md lists every program text with its number and default, as a catalogue
// author needs them.
TEST(ProgramTextsTable, TheCatalogueDocsListEveryOne) {
    std::ifstream in(std::string(ZEMO_SOURCE_DIR) + "/docs/catalogue.md");
    ASSERT_TRUE(in) << "docs/catalogue.md";
    const std::string docs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const ProgramTextInfo& t : ProgramTexts()) {
        std::string shown;
        for (char c : t.english) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
        const std::string row =
            "| " + std::to_string(static_cast<int>(t.id)) + " | `" + shown + "` |";
        EXPECT_NE(docs.find(row), std::string::npos) << row;
    }
}

TEST_F(TextsTest, GroupsAreSeparateAndTheFirstMatchInChainOrderWins) {
    OddCatalogueBuilder b;
    // Two text records of group 688 by hand, in pool 7 after a link to pool 3 and back.
    auto first = b.Record(7, 688, "$A", "");
    b.TextEntry(first, 5, "from the first record");
    auto second = b.Record(3, 688, "$B", "");
    b.TextEntry(second, 5, "from the second record");
    b.TextEntry(second, 6, "only in the second");
    b.EndWithLink(7, second);
    b.Message(5, "a message");
    Load(b);
    EXPECT_EQ(Heading(5, 80), "from the first record");
    EXPECT_EQ(Heading(6, 80), "only in the second");
    texts_.ZEMOGetMessage(5);
    EXPECT_EQ(Msg1(), "a message" + std::string(36, ' '));
    EXPECT_EQ(texts_.msg1[kMsgLineChars], 0);
    texts_.ZEMOGetMessage(99);  // missing: the message line stays blank
    EXPECT_EQ(Msg1(), std::string(45, ' '));
}

TEST_F(TextsTest, PlaceholderIsSubstitutedOnceThenDisarmed) {
    CatalogueBuilder b;
    b.Message(14, "Part &&&&&&& repeats");
    b.Message(15, "Only &&& here");
    b.Heading(1, "No ampersand");
    Load(b);

    texts_.ArmMsgText("D386-25");
    texts_.ZEMOGetMessage(14);
    EXPECT_EQ(Msg1().substr(0, 20), "Part D386-25 repeats");
    EXPECT_FALSE(texts_.MsgTextArmed());
    texts_.ZEMOGetMessage(14);  // the next look-up is not substituted
    EXPECT_EQ(Msg1().substr(0, 20), "Part &&&&&&& repeats");

    texts_.ArmMsgText("D386-25");
    texts_.ZEMOGetMessage(15);  // a shorter run takes only the first characters
    EXPECT_EQ(Msg1().substr(0, 13), "Only D38 here");

    texts_.ArmMsgText("D386-25");
    EXPECT_EQ(Heading(99, 30), " ");  // not found: stays armed
    EXPECT_TRUE(texts_.MsgTextArmed());
    EXPECT_EQ(Heading(1, 30), "No ampersand");  // found, no "&": disarmed all the same
    EXPECT_FALSE(texts_.MsgTextArmed());
}

TEST_F(TextsTest, NoCatalogueNoTexts) {
    texts_.Index();
    EXPECT_EQ(Heading(1, 30), " ");
}

}  // namespace
}  // namespace zemo
