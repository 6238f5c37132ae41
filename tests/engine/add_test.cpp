// Selection lists, adding a part, options and exclusive options over small catalogues built in
// code. The dialogs are answered by a script through the scripted host, whose event lines
// (dialogs, beeps, boxes) each test reads back together with the lines and header it leaves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/addpart.h"
#include "engine/bays.h"
#include "engine/buttons.h"
#include "engine/enginewindows.h"
#include "engine/infoline.h"
#include "engine/listitems.h"
#include "engine/optiondlgs.h"
#include "engine/partslist.h"
#include "engine/slots.h"
#include "engine/undo.h"
#include "engine/workcfg.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_dialog.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/script.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/records.h"
#include "refdata/texts.h"
#include "support/engine_rig.h"

namespace zemo {
namespace {

using ::testing::HasSubstr;

// For a blank or empty string find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// string is erased. Only blanks count; a trailing NUL stays.
std::string Trim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Help as a live help instance answers it: the catalogue's panels, and a count of the panels
// the dialogs asked to show.
class CatalogueHelp : public DialogHelp {
  public:
    // Only a reference is kept, so the catalogue has to outlive the help instance.
    explicit CatalogueHelp(const Catalogue& cat) : cat_(cat) {}
    int TestHelp(std::string_view partNum) override {
        // Pools are searched from 0 to 7 and the first record with the part number decides. If
        // that record has no panel the answer is 0, and a later namesake is not tried.
        for (int pool = 0; pool <= 7; ++pool)
            for (CatRecord r : PoolRecords(cat_, pool))
                if (r.PartNum() == partNum)
                    return FindHelp(r);
        return 0;
    }
    int FindHelp(const CatRecord& record) override { return UsePanel(FindHelpPanel(record)); }
    // An empty name returns 0 and leaves the previous panel in place. A caller that ignored the 0
    // would show the old panel again.
    int UsePanel(std::string_view name) override {
        if (name.empty())
            return 0;
        panel = std::string(name);
        return 1;
    }
    // PartIndx is read only after FindPart has returned nonzero. With nothing found the answer is
    // 0 and the remembered panel does not change.
    int CheckHelp(PartSelection& list, DialogHost& dlg) override {
        return list.FindPart(dlg) ? UsePanel(list.HelpPanelAt(list.PartIndx)) : 0;
    }
    void ShowHelpPan() override {
        ++shown;
        // The names are kept in the order shown, so a test can tell a panel left over from an
        // earlier selection from the right one, which a bare count could not.
        shownPanels.push_back(panel);
    }
    int shown = 0;
    std::string panel;  // the panel the Help button shows
    std::vector<std::string> shownPanels;

  private:
    const Catalogue& cat_;
};

// The error box: the message with 30 characters (the "&" placeholder filled in by the look-up)
// in a box that waits for its answer.
class FakeErrorBox : public ErrorReporter {
  public:
    FakeErrorBox(Texts& texts, Ui& ui) : texts_(texts), ui_(ui) {}
    void DoError(int number) override {
        // The request carries a pointer into this string and the text is written there in place.
        // The string must therefore keep its 30 characters and stay alive until the box has been
        // shown.
        std::string text(30, ' ');
        TextRequest req{kGroupMessages, static_cast<uint16_t>(number), 30, text.data()};
        texts_.GetText(req);
        ui_.MessageBox("", text, BoxButtons::Ok, BoxIcon::Stop);
    }

  private:
    Texts& texts_;
    Ui& ui_;
};

// One configuration line as the areas hold it, trailing blanks removed: part number, blanks,
// description, blanks, quantity digit, blanks, price column.
std::string Row(std::string_view pn, std::string_view descr, char qty = ' ',
                std::string_view price = "") {
    // Columns count from 0: part number at 0, description at 10, quantity at 42, price at 45. An
    // eight-character price such as " 1000.00" ends exactly at column 53. Each replacement swaps
    // equally many characters, so the line keeps its length as long as the fields fit.
    std::string l(53, ' ');
    l.replace(0, pn.size(), pn);
    l.replace(10, descr.size(), descr);
    l[42] = qty;
    l.replace(45, price.size(), price);
    return Trim(l);
}

// A selection list item with a price: the description in 30 columns, six blanks, a tab.
std::string Item(std::string descr, std::string_view price) {
    // resize both pads and cuts, so the tab always stands at position 36, whatever the length of
    // the description.
    descr.resize(30, ' ');
    return descr + "      \t" + std::string(price);
}

class AddTest : public ::testing::Test, protected EngineRig {
  protected:
    void SetUp() override {
        // A fatal failure here keeps Google Test from running the test body, so no test works on
        // areas that were not allocated.
        ASSERT_TRUE(allocated);
        adder_.SetRefusals(&refusals_);
    }

    // Adds the messages, headings and button texts the tests share, then hands the builder to the
    // rig. Records and their entries have to be in the builder before this call. A failed
    // assertion returns only from this helper; the test body itself goes on.
    void Load() {
        b.Message(3, "Configuration is full");
        b.Message(8, "No free slot");
        b.Message(9, "No free bay");
        b.Message(11, "Excluded by another part");
        b.Message(12, "Maximum count reached");
        b.Message(14, "Part &&&&&&& repeats");
        b.Message(15, "Nesting too deep");
        b.Message(20, "The system cannot be undone now");
        b.Heading(350, "Optional Component");
        b.Heading(152, "Exclusive Options");
        b.Heading(170, "Systems");
        b.Heading(173, "Expansion");
        b.Heading(175, "Software");
        b.Button(234, "~Enter");
        b.Button(235, "~Cancel");
        b.Button(406, "~Yes");
        b.Button(407, "~No");
        ASSERT_TRUE(EngineRig::Load(b)) << why;
    }

    // The dialog answers of the next steps, one script line each.
    void Answers(const std::string& lines) {
        ScriptError error;
        auto parsed = Script::Parse(lines, error);
        ASSERT_TRUE(parsed) << error.why;
        // The new script is moved into the same object, because ui_ holds a pointer to script_.
        // Whatever was left of the previous script is lost.
        script_ = std::move(*parsed);
    }

    // nth counts from 0 among records with the same part number. ASSERT cannot be used in a
    // function that returns a value, so a missing record is reported as a non-fatal failure and
    // the empty record is returned.
    CatRecord Find(std::string_view part, int nth = 0) {
        CatRecord r = EngineRig::Find(part, nth);
        if (!r)
            ADD_FAILURE() << "no record " << part;
        return r;
    }

    // Replaces the script even when no answers are given, so ExpectScriptDone has to be called
    // before the next Choose to notice unused answers. The tests expect 0 for a completed choice,
    // 4 when a rule or limit refuses it, and 8 when a repeated part or too deep a path stops it.
    int Choose(std::string_view part, uint16_t type, const std::string& answers = "") {
        Answers(answers);
        return adder_.AddPart(Find(part), type);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        // curline is the number of lines in use, so the last one is curline - 1. The length 53 is
        // given explicitly, so the copy does not depend on a terminator.
        for (int i = 0; i < areas.curline; ++i) out.push_back(Trim(std::string(areas.line(i), 53)));
        return out;
    }
    std::string Msg1() const { return Trim(std::string(texts.msg1.data(), kMsgLineChars)); }
    // The event lines since the last call.
    std::string Events() {
        // Reading also empties the stream. Tests call this without using the result to drop the
        // events of their preparation before the step they check.
        std::string s = out_.str();
        out_.str("");
        return s;
    }
    // The last refusal's explanation, one line after another.
    std::string Why() const {
        if (!refusals_.Last())
            return "(no refusal recorded)";
        std::string text;
        for (const KindLine& line : RefusalText(EnglishWords(), *refusals_.Last()))
            text += line.text + "\n";
        return text;
    }
    void ExpectScriptDone() {
        // Two different mismatches are caught: answers nobody asked for, and a dialog or box that
        // found no fitting answer. The reason is streamed only when the second check fails, so
        // outOfStep() is not dereferenced while it is empty.
        EXPECT_TRUE(script_.AtEnd());
        EXPECT_FALSE(ui_.outOfStep()) << ui_.outOfStep()->why;
    }

    // Members are constructed in the order of declaration, after the EngineRig base. The event log
    // needs out_, the user interface needs the log and the script, the error box needs the user
    // interface, the adder needs both of these, and list_ needs the adder. Keep this order when
    // adding a member.
    CatalogueBuilder b;
    RefusalLog refusals_;
    FakeListPrices listPrices_{prices};
    std::ostringstream out_;
    EventLog events_{out_};
    Script script_;
    HeadlessUi ui_{events_, &script_};
    FakeErrorBox errors_{texts, ui_};
    PartAdder adder_{cfg, texts, pricing, listPrices_, ui_, errors_, slots, bays, undo};
    PartSelection list_{cat, cfg, texts, listPrices_, adder_, undo, info, windows};
};

// ---------------------------------------------------------------------------------------------
// The walk.

TEST_F(AddTest, EntriesAreWalkedDepthFirstAndHeadingsWaitForTheNextDescription) {
    // The arguments of Record are pool, category, part number and description. The entries added
    // below are walked in the order they are added, so the order of these calls decides the order
    // of the expected lines.
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto grp = b.Record(7, 320, "GRP", "Standard equipment:");
    auto opt = b.Record(3, 304, "OPT", "Optional thing");
    auto inc = b.Record(3, 304, "INC", "Included thing");
    // A part number beginning with "$" is expected to give a line with the description alone: no
    // part number, quantity or price.
    auto sub = b.Record(3, 304, "$SUB", "Built-in part");
    b.Text(sys, "First text line");
    b.Include(sys, grp);
    b.Text(grp, "heading text");
    b.Option(grp, opt);
    b.Include(sys, inc);
    b.Include(inc, sub);
    b.Text(inc, "after its include");
    prices = {{"SYS", 1000.0f}, {"INC", 25.0f}};
    Load();

    // The one "no" answers the option OPT inside the heading's record. Nothing else in this
    // catalogue asks a question.
    ASSERT_EQ(Choose("SYS", 300, "no\n"), 0);
    ExpectScriptDone();
    EXPECT_EQ(Events(), "dialog 408: Optional Component\n");
    // The declined option leaves the heading waiting; it is written before the next description,
    // the included part's, with its own text line.
    const std::vector<std::string> expected = {
        Row("SYS", "Desktop", '1', " 1000.00"),
        Row("", "First text line"),
        Row("", "Standard equipment:"),
        Row("", "heading text"),
        Row("INC", "Included thing", '1', "   25.00"),
        Row("", "Built-in part"),
        Row("", "after its include"),
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(areas.LastGroup(), 0);
    EXPECT_EQ(cfg.LineCount(0), 7);
    EXPECT_EQ(cfg.GroupType(0), 300);
    EXPECT_EQ(Trim(std::string(areas.SysPartNum())), "SYS");
    // 1000 for the system plus 25 for the included part. The declined option and the built-in part
    // add nothing.
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 1025.0f);
}

// The heading and its text wait for a description that never comes, because the only option is
// declined. The choice still returns 0, but its empty group is dropped: group 0 and the system's
// single line are all that remain.
TEST_F(AddTest, AChoiceThatWritesNoLineLeavesNoGroup) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto grp = b.Record(2, 320, "GRP", "Recommended:");
    auto opt = b.Record(3, 304, "UPS", "UPS");
    b.Option(grp, opt);
    b.Text(grp, "never shown");
    (void)sys;
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("GRP", 303, "no\n"), 0);
    ExpectScriptDone();
    EXPECT_EQ(areas.LastGroup(), 0);
    EXPECT_EQ(areas.curline, 1);
}

TEST_F(AddTest, Category302ShowsItsOwnLineWithoutPartNumberButPricesItsIncludes) {
    b.Record(0, 300, "SYS", "Desktop");
    auto lng = b.Record(1, 302, "LNGUK", "UK keyboard, manuals");
    auto kb = b.Record(3, 304, "KB102UK", "Keyboard UK");
    b.Include(lng, kb);
    // The 99 for LNGUK is there to show that it is left out: the total below is 40, the price of
    // the included keyboard alone.
    prices = {{"LNGUK", 99.0f}, {"KB102UK", 40.0f}};
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("LNGUK", 302), 0);
    EXPECT_EQ(Lines()[1], Row("", "UK keyboard, manuals"));
    EXPECT_EQ(Lines()[2], Row("KB102UK", "Keyboard UK", '1', "   40.00"));
    EXPECT_EQ(pricing.lastType, 302);  // priced for the list's category
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 40.0f);
}

TEST_F(AddTest, QuantitiesMultiplyAlongThePathIntoSlotNeeds) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    // Eight slots of width 16 and size F. The card asks for width 8 and size S, which these wider
    // and larger slots satisfy.
    b.Slots(sys, 8, 16, 'F', "I");
    auto kit = b.Record(2, 303, "KIT", "Three-card kit");
    auto card = b.Record(3, 304, "CARD", "Dual card");
    b.Include(kit, card, 3);
    b.NeedSlot(card, 2, 8, 'S', "I");
    prices = {{"KIT", 10.0f}, {"CARD", 7.5f}};
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    EXPECT_EQ(areas.FreeSlots(), 8);
    ASSERT_EQ(Choose("KIT", 303), 0);
    // The line shows the unit price and the digit 3; the total takes three units; the card's
    // two slots per unit are needed three times, all occupied by the card's line.
    EXPECT_EQ(Lines()[2], Row("CARD", "Dual card", '3', "    7.50"));
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 10.0f + 3 * 7.5f);
    // KIT includes 3 units of CARD and each unit needs 2 slots: 3 * 2 = 6 taken, and 8 - 6 = 2
    // left.
    EXPECT_EQ(areas.FreeSlots(), 2);
    int taken = 0;
    // Occupant gives the index of the line holding the resource, counted from 0. Index 2 is the
    // CARD line, after SYS at 0 and KIT at 1.
    for (int i = 0; i <= areas.LastRes(); ++i) taken += cfg.Occupant(i) == 2;
    EXPECT_EQ(taken, 6);
    EXPECT_EQ(adder_.gPartTot, 1);  // the units are divided back on the way out
}

// Quantities beyond what a catalogue should hold (the loader takes any 16-bit value) multiply
// in the counter's 16 bits and wrap, as they always did; the product of two such quantities
// never overflows the arithmetic it is computed in (clang's sanitizer stops on that).
TEST_F(AddTest, HugeQuantitiesWrapInTheSixteenBitUnitCount) {
    b.Record(0, 300, "SYS", "Desktop");
    auto kit = b.Record(2, 303, "KIT", "Kit");
    auto box = b.Record(3, 304, "BOX", "Box");
    auto part = b.Record(3, 304, "PART", "Part");
    // 34305 * 63489 is 2177990145, more than a signed 32-bit integer can hold (2147483647). Its
    // low 16 bits are 32257, which is what a 16-bit counter keeps.
    b.Include(kit, box, 34305);
    b.Include(box, part, 63489);
    prices = {{"KIT", 1.0f}};
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("KIT", 303), 0);
    // Four lines show that the walk went through both quantities to the end. Only the start of the
    // last line is compared, so the digit shown for such a quantity is left open.
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[3].substr(0, 4), "PART");
}

// ---------------------------------------------------------------------------------------------
// Options and exclusive groups.

TEST_F(AddTest, AnExclusiveGroupIsAskedOncePerOwnerAtItsFirstMember) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto a = b.Record(3, 304, "A", "Member A");
    auto c = b.Record(3, 304, "C", "Member C");
    auto d = b.Record(3, 304, "D", "Member D");
    auto opt = b.Record(3, 304, "OPT", "Optional part");
    auto sib = b.Record(3, 304, "SIB", "Sibling");
    // The group number follows the owner, and members of one group may stand apart: OPT lies
    // between A and C here. The question comes where A stands, so the chosen D is written before
    // OPT although D's own entry comes after it.
    b.Exclusive(sys, 1, a);
    b.Option(sys, opt);
    b.Exclusive(sys, 1, c);
    b.Exclusive(sys, 1, d, 2);
    b.Include(sys, sib);
    b.Exclusive(sib, 1, a);  // a second owner gets the group offered again
    prices = {{"D", 50.0f}};
    Load();
    // "take #3" picks D, the third of A, C and D, and closes the dialog. "yes" accepts OPT, and
    // "no" declines the group that SIB offers again.
    ASSERT_EQ(Choose("SYS", 300, "take #3\nyes\nno\n"), 0);
    ExpectScriptDone();
    EXPECT_EQ(Events(),
              "dialog 430: Exclusive Options\n"
              "dialog 408: Optional Component\n"
              "dialog 430: Exclusive Options\n");
    // The third member has quantity 2: its digit and twice its price.
    const std::vector<std::string> expected = {
        Row("SYS", "Desktop", '1', "????????"),
        Row("D", "Member D", '2', "   50.00"),
        Row("OPT", "Optional part", '1', "????????"),
        Row("SIB", "Sibling", '1', "????????"),
    };
    EXPECT_EQ(Lines(), expected);
    // Two units of D at 50 each. The parts missing from the price list show question marks and add
    // nothing to the total.
    EXPECT_FLOAT_EQ(pricing.TotPrice(), 100.0f);
}

TEST_F(AddTest, ARequiredGroupHasNoNoButCancelStillEndsWithoutAMember) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto a = b.Record(3, 304, "A", "Member A");
    auto c = b.Record(3, 304, "C", "Member C");
    b.Exclusive(sys, 0, a);
    b.Exclusive(sys, 0, c);
    // The mark belongs to the owner and the group number, not to one member. Zero is an ordinary
    // group number here.
    b.ExclusiveRequired(sys, 0);
    Load();
    // "no" cannot be pressed; the dialog stays open for the next answer.
    ASSERT_EQ(Choose("SYS", 300, "no\npick C\nyes\n"), 0);
    ExpectScriptDone();
    EXPECT_EQ(Lines().back(), Row("C", "Member C", '1', "????????"));
    // Empties the configuration, so that the same system can be chosen a second time as the first
    // group.
    areas.Reset();
    ASSERT_EQ(Choose("SYS", 300, "cancel\n"), 0);
    ExpectScriptDone();
    EXPECT_EQ(areas.curline, 1);
}

TEST_F(AddTest, TheExclusiveListShowsPricesAndSelectsByPartNumberOrDescription) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto a = b.Record(3, 304, "A", "Member A");
    auto grp = b.Record(7, 320, "G", "A group");
    b.Exclusive(sys, 2, a);
    b.Exclusive(sys, 2, grp);
    prices = {{"A", 12.5f}};
    Load();
    // Has to be set before OnInit, which fills the list and with it the price column.
    listPrices_.PriceInSelection = true;
    ExOptBlock block;
    // The block goes both ways: the group number and the owner are filled in beforehand, while
    // MemberCount and ChosenRec are read back after the procedure has run.
    block.GroupNum = 2;
    block.OwnerRec = Find("SYS");
    NoDialogHelp noHelp;
    CHOOSEEXOPTIONDLGPROC proc(texts, listPrices_, block, 300, noHelp);
    HeadlessDialog dlg(430);
    proc.OnInit(dlg);
    EXPECT_EQ(block.MemberCount, 2);
    EXPECT_EQ(dlg.ListText(433, 0), Item("Member A", "   12.50"));
    // A category 320 record shows "->" where a part would show its price.
    EXPECT_EQ(dlg.ListText(433, 1), Item("A group", "->"));
    EXPECT_EQ(dlg.GetText(155), "List prices");
    // The No button is enabled because this group has not been marked as required.
    EXPECT_TRUE(dlg.IsEnabled(407));
    // An entry is found by its part number, by its description, or by "#" and a position counted
    // from 1. The result counts from 0, so "#2" gives 1, and "#3" in a list of two gives -1.
    EXPECT_EQ(FindListEntry(dlg, 433, proc.ListedEntries(433), "A"), 0);
    EXPECT_EQ(FindListEntry(dlg, 433, proc.ListedEntries(433), "A group"), 1);
    EXPECT_EQ(FindListEntry(dlg, 433, proc.ListedEntries(433), "#2"), 1);
    EXPECT_EQ(FindListEntry(dlg, 433, proc.ListedEntries(433), "#3"), -1);
    dlg.ListSelect(433, 1);
    // A double click on the list accepts the selected member at once: the dialog ends with 1 and
    // the block holds the chosen record.
    proc.OnCommand(dlg, 433, Notify::DblClick);
    EXPECT_TRUE(dlg.ended());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(block.ChosenRec, Find("G"));
    EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
}

// Dialog 430's Help button shows the selected member's panel, or the owner's when the member
// has none, however often the selection moves between them.
TEST_F(AddTest, TheExclusiveListsHelpFollowsTheSelection) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto withPanel = b.Record(3, 304, "A", "Member A");
    b.Help(withPanel, "AHLP");
    b.Help(sys, "SYSHLP");
    b.Exclusive(sys, 1, withPanel);
    b.Exclusive(sys, 1, b.Record(3, 304, "C", "Member C"));  // no panel of its own
    Load();
    ExOptBlock block;
    block.GroupNum = 1;
    block.OwnerRec = Find("SYS");
    CatalogueHelp help(cat);
    CHOOSEEXOPTIONDLGPROC proc(texts, listPrices_, block, 300, help);
    HeadlessDialog dlg(430);
    proc.OnInit(dlg);
    // The sequence returns to entries already visited and ends with the same one twice. A panel
    // kept from an earlier selection, or one found only on the first visit, would break the
    // expected order.
    for (int sel : {0, 1, 0, 1, 1}) {
        dlg.ListSelect(433, sel);
        // ListSelect only moves the selection; the procedure learns of it through this separate
        // notification, as it would from a real list.
        proc.OnCommand(dlg, 433, Notify::SelChange);
        EXPECT_TRUE(dlg.IsEnabled(273));
        proc.OnCommand(dlg, 273, Notify::Clicked);
    }
    const std::string member = "AHLP   ", owner = "SYSHLP ";  // 7 characters as stored
    EXPECT_EQ(help.shownPanels, (std::vector<std::string>{member, owner, member, owner, owner}));
    EXPECT_FALSE(dlg.ended());
}

TEST_F(AddTest, TheOptionDialogShowsOwnerOptionAndPrice) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    auto opt = b.Record(3, 304, "OPT", "Optional part");
    auto none = b.Record(3, 304, "NONE", "Not in the price list");
    b.Option(sys, opt);
    b.Option(sys, none);
    b.Help(none, "NONEHLP");
    prices = {{"OPT", 3.0f}};
    Load();
    listPrices_.PriceInSelection = true;
    HeadlessDialog dlg(408);
    CatalogueHelp help(cat);
    CHOOSEOPTIONDLGPROC proc(texts, listPrices_, Find("SYS"), Find("OPT"), 300, help);
    proc.OnInit(dlg);
    EXPECT_EQ(dlg.Title(), "Optional Component");
    EXPECT_EQ(Trim(dlg.GetText(403)), "Desktop");
    EXPECT_EQ(Trim(dlg.GetText(405)), "Optional part");
    // Prices are right-aligned in eight characters. A part missing from the price list shows a
    // single "-" in this dialog, as the second dialog below checks.
    EXPECT_EQ(dlg.GetText(354), "    3.00");
    // The catalogue text is "~Yes"; the tilde does not appear in the text read back.
    EXPECT_EQ(dlg.GetText(406), "Yes");
    // OPT has no help panel, so Help is disabled even though a help instance is present. NONE has
    // a panel and gets the button enabled.
    EXPECT_FALSE(dlg.IsEnabled(273));
    HeadlessDialog dlg2(408);
    CHOOSEOPTIONDLGPROC proc2(texts, listPrices_, Find("SYS"), Find("NONE"), 300, help);
    proc2.OnInit(dlg2);
    EXPECT_EQ(dlg2.GetText(354), "-");
    EXPECT_TRUE(dlg2.IsEnabled(273));
    proc2.OnCommand(dlg2, 273, Notify::Clicked);
    EXPECT_EQ(help.shown, 1);
    EXPECT_FALSE(dlg2.ended());
    // Without a help instance the button stays disabled, panel or not.
    NoDialogHelp noHelp;
    HeadlessDialog dlg3(408);
    CHOOSEOPTIONDLGPROC proc3(texts, listPrices_, Find("SYS"), Find("NONE"), 300, noHelp);
    proc3.OnInit(dlg3);
    EXPECT_FALSE(dlg3.IsEnabled(273));
    // Goes back to the second dialog, which the Help button had left open, and cancels it.
    // Cancelling an option gives 0, the result for a declined part.
    proc2.OnCommand(dlg2, kIdCancelCommand, Notify::Clicked);
    EXPECT_EQ(dlg2.result(), 0);
    EXPECT_TRUE(dlg2.StrayControls().empty());  // the procedure addresses only its template
}

// ---------------------------------------------------------------------------------------------
// Recursion and depth.

TEST_F(AddTest, APartNumberRepeatingOnThePathStopsWithError14NamingIt) {
    b.Record(0, 300, "SYS", "Desktop");
    auto x = b.Record(2, 303, "LOOPX", "Loop X");
    auto y = b.Record(3, 304, "LOOPY", "Loop Y");
    // The two parts include each other, so the walk goes LOOPX, LOOPY and meets LOOPX again while
    // it is still on the path.
    b.Include(x, y);
    b.Include(y, x);
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    Answers("ok\n");
    EXPECT_EQ(adder_.AddPart(Find("LOOPX"), 303), 8);
    ExpectScriptDone();
    // The seven "&" characters of the message take the part number padded to seven, "LOOPX  ", and
    // the message's own blank follows, which makes three blanks.
    EXPECT_EQ(Events(), "box: Error: Part LOOPX   repeats\n");
    EXPECT_EQ(Why(),
              "refused: LOOPX \"Loop X\"\n"
              "rule: a part number may stand only once on an include path: LOOPX is already on "
              "it (walking LOOPX \"Loop X\")\n"
              "involved: path 1: LOOPX\n"
              "involved: path 2: LOOPY\n");
    // The lines written so far stay as an incomplete group.
    EXPECT_EQ(areas.LastGroup(), 1);
    // The system, LOOPX and LOOPY. The second LOOPX is stopped before it writes a line.
    EXPECT_EQ(areas.curline, 3);
    // The part number meant for the placeholder is used up by the box. If it stayed armed, a later
    // message could be filled in with it.
    EXPECT_FALSE(texts.MsgTextArmed());
}

TEST_F(AddTest, AnOptionAlreadyOnThePathStopsBeforeItsDialog) {
    b.Record(0, 300, "SYS", "Desktop");
    auto x = b.Record(2, 303, "X", "Part X");
    // The part offers itself as an option. The script holds only the "ok" for the error box, so an
    // option dialog appearing first would put it out of step and add an event line.
    b.Option(x, x);
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    EXPECT_EQ(Choose("X", 303, "ok\n"), 8);
    ExpectScriptDone();
    EXPECT_EQ(Events(), "box: Error: Part X       repeats\n");
}

TEST_F(AddTest, NineNestedIncludesAreTooDeepEightAreAccepted) {
    b.Record(0, 300, "SYS", "Desktop");
    // DEEP8 includes a chain of eight further parts, DEEP9 one of nine.
    for (int top : {8, 9}) {
        std::vector<CatalogueBuilder::Rec> chain;
        chain.push_back(b.Record(2, 303, "DEEP" + std::to_string(top), "Top"));
        // The top part counts towards the path: DEEP8 makes 1 + 8 = 9 part numbers, exactly the
        // limit, while C9_9 would be the tenth.
        for (int i = 1; i <= top; ++i)
            chain.push_back(b.Record(3, 304, "C" + std::to_string(top) + "_" + std::to_string(i),
                                     "Level " + std::to_string(i)));
        for (size_t i = 0; i + 1 < chain.size(); ++i) b.Include(chain[i], chain[i + 1]);
    }
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    EXPECT_EQ(Choose("DEEP8", 303), 0);
    // One line for the system and nine for DEEP8 with its chain.
    EXPECT_EQ(areas.curline, 1 + 9);
    EXPECT_EQ(Choose("DEEP9", 303, "ok\n"), 8);
    ExpectScriptDone();
    EXPECT_EQ(Events(), "box: Error: Nesting too deep\n");
    EXPECT_THAT(Why(), HasSubstr("rule: an include path holds at most 9 part numbers; C9_9 "
                                 "would be number 10 (walking C9_9 \"Level 9\")\n"));
    EXPECT_EQ(areas.curline, 10 + 9);  // its top and eight levels stay
    EXPECT_EQ(areas.LastGroup(), 2);
}

// ---------------------------------------------------------------------------------------------
// Rules that undo the whole choice, and the limits.

struct RuleCase {
    const char* name;
    // Has to be one of the part numbers the test body creates, since it is looked up in that
    // catalogue.
    const char* part;
    // Compared as a whole with the message line, unlike the explanation, which is only searched
    // for its text.
    const char* message;
    const char* why;  // a line the explanation holds
};

// Google Test finds this overload through the namespace of RuleCase and uses it to print the
// parameter. It has to stay in the same namespace as the type.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class RuleTest : public AddTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTest, ABrokenRuleUndoesTheWholeChoice) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    // One slot and one bay, both taken by FIRST. Each later part that needs either of them must
    // therefore fail.
    b.Slots(sys, 1, 16, 'F', "I");
    b.Bays(sys, 1, "3", "H", "E");
    auto first = b.Record(2, 303, "FIRST", "Takes the slot and the bay");
    b.MaxCount(first, 1);
    b.NeedSlot(first, 1, 8, 'S', "I");
    b.NeedBay(first, 1, "3", "H", "E");
    // Each failing part writes a line and takes what it can before its rule fails.
    auto withLines = [&](const char* pn) {
        auto r = b.Record(2, 303, pn, std::string("Part ") + pn);
        auto inc = b.Record(3, 304, std::string("I") + pn, "Included");
        // The include is added before the caller adds the rule entry. By the time the rule fails,
        // lines and in some cases prices have been recorded, so the undo has something to take
        // back.
        b.Include(r, inc);
        return r;
    };
    auto excl = withLines("EXCL");
    b.Excludes(excl, "FIRST");
    auto slot = withLines("SLOT");
    b.NeedSlot(slot, 1, 8, 'S', "I");
    auto bay = withLines("BAY");
    b.NeedBay(bay, 1, "3", "H", "E");
    auto noattr = withLines("NOATTR");
    b.NeedBay(noattr, 1, "3", "H", "");
    auto twice = b.Record(2, 303, "TWICE", "Another FIRST");
    // TWICE has no limit of its own. It is the FIRST inside it that would pass the maximum of 1,
    // so the refusal names TWICE while the rule names FIRST.
    b.Include(twice, first);
    prices = {{"FIRST", 5.0f}, {"EXCL", 1.0f}, {"IEXCL", 2.0f}, {"SLOT", 3.0f}, {"BAY", 4.0f}};
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("FIRST", 303), 0);
    // Lines, total, free slots and the raw resource bytes are saved here, so the refused choice
    // can be compared with the exact state before it.
    const std::vector<std::string> lines = Lines();
    const float total = pricing.TotPrice();
    const int16_t freeSlots = areas.FreeSlots();
    // Two resource records exist, the system's slot and its bay. Comparing their bytes also
    // catches an occupant or flag that the undo failed to restore.
    const std::vector<uint8_t> res(areas.ptrRes(), areas.ptrRes() + 2 * kResBytes);
    Events();

    EXPECT_EQ(Choose(GetParam().part, 303), 4);
    EXPECT_EQ(Events(), "beep\n");
    EXPECT_EQ(Msg1(), GetParam().message);
    EXPECT_THAT(Why(), HasSubstr(std::string("refused: ") + GetParam().part));
    EXPECT_THAT(Why(), HasSubstr(GetParam().why));
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(areas.LastGroup(), 1);
    EXPECT_FLOAT_EQ(pricing.TotPrice(), total);
    EXPECT_EQ(areas.FreeSlots(), freeSlots);
    EXPECT_EQ(res, std::vector<uint8_t>(areas.ptrRes(), areas.ptrRes() + 2 * kResBytes));
    // The index of the last record, so 1 means the two records are still all there are.
    EXPECT_EQ(areas.LastRes(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTest,
    ::testing::Values(
        RuleCase{"Excluded", "EXCL", "Excluded by another part",
                 "rule: EXCL may not be in a configuration with FIRST (entry 315 of EXCL \"Part "
                 "EXCL\")\ninvolved: line 2: FIRST \"Takes the slot and the bay\"\n"},
        RuleCase{"MaximumCount", "TWICE", "Maximum count reached",
                 "rule: at most 1 line may carry part number FIRST (entry 316 of FIRST"},
        RuleCase{"NoSlot", "SLOT", "No free slot",
                 "slot 1 (width 16, size F (full size), attributes \"I\"): taken, line 2: FIRST "
                 "\"Takes the slot and the bay\"\nslots: 1 in all, 0 free, 0 of them fitting; 1 "
                 "needed\n"},
        RuleCase{"NoBay", "BAY", "No free bay",
                 "needs: 1 bay, taking width \"3\" and height \"H\", with attribute \"E\"\n"
                 "bay 1 (widths \"3\", heights \"H\", attributes \"E\"): taken"},
        // A device that asks for no attribute says nothing of attributes.
        RuleCase{"DeviceWithoutAttributes", "NOATTR", "No free bay",
                 "needs: 1 bay, taking width \"3\" and height \"H\"\n"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(AddTest, ExhaustedResourceRecordsAndUsesUndoTheChoiceWithMessage8) {
    // SYS stays exactly at the 50 uses allowed in one group and BIG passes that by one, so the
    // pair checks both sides of the limit.
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    b.Slots(sys, 50, 16, 'F', "I");
    auto big = b.Record(0, 300, "BIG", "Desktop with 51 slots");
    b.Slots(big, 51, 16, 'F', "I");
    auto riser = b.Record(2, 303, "RISER", "Riser");
    b.Slots(riser, 40, 16, 'S', "I");
    Load();
    // A 51st resource use in one group: the system's own group goes; with no list open that
    // is a clear.
    EXPECT_EQ(Choose("BIG", 300), 4);
    EXPECT_EQ(Msg1(), "No free slot");
    EXPECT_EQ(areas.LastGroup(), -1);
    EXPECT_EQ(areas.curline, 0);

    // 1,000 resource records: the choice that would pass them is undone.
    ASSERT_EQ(Choose("SYS", 300), 0);
    for (int i = 0; i < 23; ++i) ASSERT_EQ(Choose("RISER", 303), 0) << i;
    // 50 + 23 * 40 = 970 records, the last with index 969. Another RISER would bring them to 1010,
    // past 1,000.
    EXPECT_EQ(areas.LastRes(), 50 + 23 * 40 - 1);
    // Clears the text left by the first refusal, which is the same message. Without this the check
    // below could pass on the old text.
    texts.ClearMsg1();
    EXPECT_EQ(Choose("RISER", 303), 4);
    EXPECT_EQ(Msg1(), "No free slot");
    EXPECT_EQ(areas.LastRes(), 969);
    EXPECT_EQ(areas.LastGroup(), 23);
    EXPECT_EQ(areas.FreeSlots(), 970);
}

TEST_F(AddTest, The501stLabelUndoesTheChoiceWithTheMessageOfItsKind) {
    b.Record(0, 300, "SYS", "Desktop");
    // 12 choices of 40 labelled resources leave 20 labels; the 13th needs 40.
    auto ports = b.Record(2, 303, "SLOTS", "Built-in ports");
    b.Slots(ports, 40, 8, 'S', "I", "Built-in port");
    auto drives = b.Record(2, 303, "BAYS", "Built-in drives");
    b.Bays(drives, 40, "3", "S", "I", "Built-in drive");
    Load();
    for (const char* part : {"SLOTS", "BAYS"}) {
        // Labels count across the whole configuration, so the second kind has to start from an
        // empty one to reach its own limit.
        areas.Reset();
        ASSERT_EQ(Choose("SYS", 300), 0);
        for (int i = 0; i < 12; ++i) ASSERT_EQ(Choose(part, 303), 0) << part << i;
        // 12 * 40 = 480. The next 40 would make 520 labels against a limit of 500, while one
        // choice's 40 uses and 520 records stay below the other two limits.
        EXPECT_EQ(areas.LabelCount(), 480);
        texts.ClearMsg1();
        EXPECT_EQ(Choose(part, 303), 4) << part;
        EXPECT_EQ(Msg1(), part == std::string("SLOTS") ? "No free slot" : "No free bay");
        EXPECT_EQ(areas.LabelCount(), 480);
        EXPECT_EQ(areas.LastRes(), 479);
        EXPECT_EQ(areas.LastGroup(), 12);
        EXPECT_EQ(areas.FreeSlots(), 0);  // labelled slots are never free
    }
}

TEST_F(AddTest, ARuleFailingInTheSystemGroupWhileTheListIsOpenKeepsIt) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    b.Text(sys, "one text");
    b.Bays(sys, 1, "3", "H", "");
    auto dev = b.Record(3, 304, "DEV", "Device");
    b.Include(sys, dev);
    b.NeedBay(dev, 1, "3", "H", "E");
    Load();
    // Stands in for an open selection list. With it set, the system's group may not be removed, so
    // message 20 takes the place of the message for the missing bay.
    cfg.PartsActive = 1;
    EXPECT_EQ(Choose("SYS", 300), 4);
    EXPECT_EQ(Msg1(), "The system cannot be undone now");
    EXPECT_THAT(Why(), HasSubstr("bay 1 (widths \"3\", heights \"H\", attributes \"\"): free, "
                                 "does not fit: lacks attributes \"E\"\n"));
    EXPECT_THAT(Why(), HasSubstr("stays incomplete (message 20)"));
    EXPECT_EQ(areas.LastGroup(), 0);
    // The system, its text line and the device: everything written before the rule failed is still
    // there.
    EXPECT_EQ(areas.curline, 3);
}

TEST_F(AddTest, APartLinePastTheLimitLeavesNoLineAndNoPrice) {
    auto sys = b.Record(0, 300, "SYS", "Desktop");
    (void)sys;
    auto big = b.Record(2, 303, "BIG", "Long part");
    // The system's line, BIG's own line and 496 texts make 498, which fills the configuration
    // exactly.
    for (int i = 0; i < 496; ++i) b.Text(big, "text line");
    b.Record(2, 303, "P", "Priced part");
    prices = {{"BIG", 1.0f}, {"P", 100.0f}};
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("BIG", 303), 0);
    ASSERT_EQ(areas.curline, 498);
    Events();
    const float total = pricing.TotPrice();
    // The part line that does not fit is not counted, not kept and not in the total.
    EXPECT_EQ(Choose("P", 303), 4);
    EXPECT_EQ(Events(), "beep\n");
    EXPECT_EQ(Msg1(), "Configuration is full");
    EXPECT_THAT(Why(), HasSubstr("rule: a configuration holds at most 498 lines\nline 499 would "
                                 "be needed for P \"Priced part\"\n"));
    EXPECT_EQ(areas.curline, 498);
    EXPECT_FLOAT_EQ(pricing.TotPrice(), total);
    // Line index 498 is the first one past the last used line, where the refused part would have
    // been written.
    EXPECT_EQ(Trim(std::string(areas.line(498), 53)), "");  // the area stays blank from curline
    EXPECT_EQ(areas.LastGroup(), 2);  // the incomplete group stays, for the user to undo
    // Group 2 belongs to the refused part. It exists but owns no line, so LastGroup counts it
    // while curline does not move.
    EXPECT_EQ(cfg.LineCount(2), 0);
}

TEST_F(AddTest, TheLineLimitKeepsTheLinesWrittenBeforeIt) {
    b.Record(0, 300, "SYS", "Desktop");
    auto big = b.Record(2, 303, "BIG", "Long part");
    for (int i = 0; i < 300; ++i) b.Text(big, "text line");
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    ASSERT_EQ(Choose("BIG", 303), 0);
    EXPECT_EQ(Choose("BIG", 303), 4);
    EXPECT_EQ(Msg1(), "Configuration is full");
    EXPECT_EQ(areas.curline, 498);
    // The system and the first BIG take 1 + 301 = 302 lines, so the second BIG gets 196: its part
    // line and 195 of its 300 texts. Unlike a broken rule, the line limit leaves the incomplete
    // group standing.
    EXPECT_EQ(cfg.LineCount(2), 498 - 302);
}

TEST_F(AddTest, A201stGroupAndAnEleventhPendingHeadingAreRefused) {
    b.Record(0, 300, "SYS", "Desktop");
    b.Record(4, 314, "SW", "Software");
    auto groups = b.Record(2, 303, "GROUPS", "Eleven headings");
    // The eleven headings follow each other with no part between them, so all of them have to wait
    // and the eleventh finds the ten places taken.
    for (int i = 0; i < 11; ++i) {
        auto g = b.Record(7, 320, "G" + std::to_string(i), "Heading " + std::to_string(i));
        b.Include(groups, g);
    }
    Load();
    ASSERT_EQ(Choose("SYS", 300), 0);
    const std::vector<std::string> before = Lines();
    EXPECT_EQ(Choose("GROUPS", 303), 4);
    EXPECT_EQ(Msg1(), "Configuration is full");
    // Passing the heading limit undoes the whole choice, including the line GROUPS had already
    // written.
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(areas.LastGroup(), 0);
    EXPECT_THAT(Why(), HasSubstr("rule: at most 10 group headings may wait for their first part"));

    // Group 0 is the system, so 199 more choices fill all 200 groups. Each writes one line, which
    // stays far below the line limit, so the next refusal can only come from the number of groups.
    for (int g = 1; g < kMaxGroups; ++g) ASSERT_EQ(Choose("SW", 314), 0) << g;
    texts.ClearMsg1();
    EXPECT_EQ(Choose("SW", 314), 4);
    EXPECT_EQ(Msg1(), "Configuration is full");
    EXPECT_THAT(Why(), HasSubstr("rule: a configuration holds at most 200 choices\n"));
    EXPECT_EQ(areas.LastGroup(), kMaxGroups - 1);
    EXPECT_EQ(areas.curline, kMaxGroups);
}

// ---------------------------------------------------------------------------------------------
// Validity and the lists.

TEST_F(AddTest, ValidityFollowsTheFirstMatchingPattern) {
    b.Record(0, 300, "D320SX", "Desktop");
    auto t433 = b.Record(0, 300, "T433E", "Tower");
    auto t466 = b.Record(0, 300, "T466L", "Local-bus tower");
    b.Option(b.Record(7, 325, "#TOWERS", "Towers"), t433);
    // Only the first group with a name is read.
    b.Option(b.Record(7, 325, "#TOWERS", "Second group"), t466);
    struct Part {
        const char* pn;
        std::vector<std::pair<bool, const char*>> patterns;  // true: 312, false: 313
    };
    const Part parts[] = {
        {"ANY", {}},
        {"D3STAR", {{true, "D3*"}}},
        {"D3PAD", {{true, "D3"}}},
        {"STAR", {{true, "*"}}},
        {"GROUP", {{true, "#TOWERS"}}},
        {"NOGRP", {{true, "#NONE"}}},
        {"NOTT4", {{false, "T4*"}, {true, "*"}}},
        {"VALID1", {{true, "T4*"}, {false, "T4*"}}},
    };
    // The order of the patterns matters, since the first one that matches decides. NOTT4 turns
    // T433E away with "T4*" although "*" would accept it, and VALID1 accepts the same system
    // because its 312 entry comes first.
    for (const Part& p : parts) {
        auto r = b.Record(2, 303, p.pn, p.pn);
        for (auto [valid, pattern] : p.patterns)
            valid ? b.ValidSys(r, pattern) : b.InvalidSys(r, pattern);
    }
    Load();
    auto validFor = [&](const char* sys) {
        areas.setSysPartNum(sys);
        std::string valid;
        // ValidPart returns 0 for a part that fits the system. The names are collected in the
        // order of the table, which the expected strings follow.
        for (const Part& p : parts)
            if (list_.ValidPart(Find(p.pn)) == 0)
                valid += std::string(valid.empty() ? "" : " ") + p.pn;
        return valid;
    };
    // "D3" without a star must match the whole part number, so D3PAD is missing here and appears
    // only for the system "D3". VALID1 has a 312 entry that does not match, so it is not valid
    // either.
    EXPECT_EQ(validFor("D320SX"), "ANY D3STAR STAR NOTT4");
    EXPECT_EQ(validFor("T433E"), "ANY STAR GROUP VALID1");
    EXPECT_EQ(validFor("D3"), "ANY D3STAR D3PAD STAR NOTT4");
    areas.setSysPartNum("T466L");
    // The first argument is the number of characters compared: with 7, T466L differs from T433E,
    // while with 2 only "T4" is compared.
    EXPECT_EQ(list_.CheckSysGroup(7, "#TOWERS"), 8);  // a member of the second group only
    EXPECT_EQ(list_.CheckSysGroup(2, "#TOWERS"), 0);  // "T4" agrees with T433E
}

TEST_F(AddTest, CatOnlyRecordsAndNamesakesInACategoryList) {
    b.Record(0, 300, "DESK", "Desktop");
    b.Record(0, 300, "TOWER", "Tower");
    // The part number of a category is seven NUL characters. The length is given explicitly, as a
    // plain literal would end at the first of them.
    auto category = b.Record(2, 303, std::string(7, '\0'), "Memory expansion");
    b.Category(category);
    auto deskMem = b.Record(2, 303, "MEM4MB", "SIMMs for desktops");
    b.CatOnly(deskMem);
    b.ValidSys(deskMem, "DESK");
    auto other = b.Record(2, 303, "OTHER", "Plain part");
    (void)other;
    auto towerMem = b.Record(2, 303, "MEM4MB", "Module for towers");
    b.CatOnly(towerMem);
    // This part has only a 313 entry. TOWER does not match it, and a part with no 312 entry then
    // stays valid.
    b.InvalidSys(towerMem, "DESK");
    // Valid only for DESK and without a namesake, so on TOWER nothing can take its place.
    auto gone = b.Record(2, 303, "GONE", "Desktop only");
    b.CatOnly(gone);
    b.ValidSys(gone, "DESK");
    b.Option(category, deskMem);
    b.Option(category, gone);
    prices = {{"MEM4MB", 80.0f}};
    Load();
    areas.setSysPartNum("TOWER");
    listPrices_.PriceInSelection = true;
    list_.CurType = 303;
    // Turns CurType into the index of the pool to list. 303 gives 2, the pool in which these
    // records were created.
    list_.GetIdx();
    EXPECT_EQ(list_.CurIdx, 2);
    HeadlessDialog dlg(259);
    list_.InitParts(dlg);
    // The plain list leaves the CATONLY records out; the category shows "->".
    ASSERT_EQ(dlg.ListCount(257), 2);
    EXPECT_EQ(dlg.ListText(257, 0), Item("Memory expansion", "->"));
    EXPECT_EQ(dlg.ListText(257, 1), Item("Plain part", "       -"));
    // Opening the category lists its members; the desktop record is replaced by its tower
    // namesake, and a member valid nowhere here is left out.
    dlg.ListSelect(257, 0);
    // Takes up the selected entry first; Do_Category then opens the category found.
    ASSERT_EQ(list_.FindPart(dlg), 1);
    EXPECT_EQ(list_.Do_Category(dlg), 1);
    EXPECT_TRUE(list_.CatOn);
    ASSERT_EQ(dlg.ListCount(257), 1);
    EXPECT_TRUE(dlg.StrayControls().empty());  // the procedure addresses only its template
    EXPECT_EQ(dlg.ListText(257, 0), Item("Module for towers", "   80.00"));
    ASSERT_EQ(list_.FindPart(dlg), 1);
    // The record taken up is the second MEM4MB, although the category's entry points to the first.
    EXPECT_EQ(list_.s, Find("MEM4MB", 1));
    CatRecord r = Find("MEM4MB");
    // Moves r on to the next namesake valid for the system and returns 0. With no further one it
    // returns 4 and leaves r as it was.
    EXPECT_EQ(list_.SearchRest(r), 0);
    EXPECT_EQ(r, Find("MEM4MB", 1));
    EXPECT_EQ(list_.SearchRest(r), 4);
    EXPECT_EQ(r, Find("MEM4MB", 1));
}

// ---------------------------------------------------------------------------------------------
// Dialog 259.

class PartsDialogTest : public AddTest {
  protected:
    void SetUp() override {
        // The base set-up comes first because it checks the allocation and connects the refusal
        // log.
        AddTest::SetUp();
        auto sys = b.Record(0, 300, "SYS", "Desktop");
        b.Slots(sys, 1, 16, 'F', "I");
        b.Record(0, 300, "SYS2", "Second desktop");
        auto category = b.Record(2, 303, std::string(7, '\0'), "Cards");
        b.Category(category);
        auto card = b.Record(2, 303, "CARD", "A card");
        b.NeedSlot(card, 1, 16, 'F', "I");
        b.Option(category, card);
        auto empty = b.Record(2, 303, std::string(7, '\0'), "Nothing for you");
        b.Category(empty);
        auto tower = b.Record(2, 303, "TCARD", "Tower card");
        // Neither SYS nor SYS2 matches "T*", so TCARD is never offered and the second category
        // opens with no members.
        b.ValidSys(tower, "T*");
        b.Option(empty, tower);
        b.Record(2, 303, "PLAIN", "Plain part");
        b.Record(4, 314, "SW", "Software");
        // The catalogue is complete after this call, so the tests of this class share it and add
        // no records of their own.
        Load();
    }
    int Run(uint16_t type, const std::string& answers) {
        Answers(answers);
        list_.CurType = type;
        // CurType and GetIdx have to be set before the dialog is run, since the list is filled
        // from them. The result is 0 after a choice and 1 after Cancel.
        list_.GetIdx();
        LISTPARTSDLGPROC proc(list_);
        const int rc = ui_.RunDialog(kPartsDialog, proc);
        ExpectScriptDone();
        return rc;
    }
};

TEST_F(PartsDialogTest, ASystemChoiceClosesTheListAndEnablesTheOtherButtons) {
    EXPECT_EQ(Run(300, "pick SYS2\nenter\n"), 0);
    EXPECT_EQ(Events(), "dialog 259: Systems\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{Row("SYS2", "Second desktop", '1', "????????")});
    EXPECT_EQ(cfg.PartsActive, 0);
    // With a system in the configuration the system button is disabled, while the others, which
    // need one, become available.
    EXPECT_FALSE(buttons.IsEnabled(300));
    EXPECT_TRUE(buttons.IsEnabled(303));
    EXPECT_TRUE(buttons.IsMenuItemEnabled(221));
    EXPECT_EQ(info.updates, 1);
}

TEST_F(PartsDialogTest, ExpansionStaysOpenAndACategoryListsItsMembers) {
    ASSERT_EQ(Run(300, "enter\n"), 0);
    Events();
    // Open the category, add its card (the dialog stays in the member list), Cancel goes back
    // to the plain list, the second card finds no slot: the failure closes the dialog.
    EXPECT_EQ(Run(303, "pick \"Cards\"\nenter\nenter\ncancel\nenter\nenter\n"), 0);
    EXPECT_EQ(Events(), "dialog 259: Expansion\nbeep\n");
    EXPECT_EQ(Msg1(), "No free slot");  // kept for the information area to show
    EXPECT_EQ(Lines().back(), Row("CARD", "A card", '1', "????????"));
    EXPECT_EQ(areas.LastGroup(), 1);
    EXPECT_EQ(cfg.PartsActive, 0);
    EXPECT_TRUE(buttons.IsEnabled(303));
    // One update from choosing the system and four while this dialog ran.
    EXPECT_EQ(info.updates, 1 + 4);
}

TEST_F(PartsDialogTest, EnterInAnEmptyCategoryClosesTheList) {
    ASSERT_EQ(Run(300, "enter\n"), 0);
    // The first "enter" opens the category and the second meets an empty list. The dialog closes
    // with 0 and no group is added.
    EXPECT_EQ(Run(303, "pick \"Nothing for you\"\nenter\nenter\n"), 0);
    EXPECT_EQ(areas.LastGroup(), 0);
    EXPECT_EQ(cfg.PartsActive, 0);
}

TEST_F(PartsDialogTest, CancelAndCloseEndWithOneAndGiveTheButtonsBack) {
    EXPECT_EQ(Run(314, "cancel\n"), 1);
    EXPECT_TRUE(buttons.IsEnabled(300));
    Answers("");
    list_.CurType = 303;
    list_.GetIdx();
    // The procedure is driven by hand from here on, because the state while the dialog is open
    // cannot be seen through RunDialog.
    LISTPARTSDLGPROC proc(list_);
    HeadlessDialog dlg(259);
    proc.OnInit(dlg);
    EXPECT_EQ(cfg.PartsActive, 1);
    EXPECT_FALSE(buttons.IsEnabled(300));
    EXPECT_FALSE(buttons.IsMenuItemEnabled(206));
    dlg.ListSelect(257, 0);
    proc.OnCommand(dlg, 234, Notify::Clicked);  // into the category
    ASSERT_TRUE(list_.CatOn);
    // Cancel in a member list would only go back to the plain list; Close has to end the dialog
    // and release the buttons from either one.
    proc.OnClose(dlg);  // the system menu's Close ends the dialog even in a member list
    EXPECT_TRUE(dlg.ended());
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(cfg.PartsActive, 0);
    EXPECT_TRUE(buttons.IsEnabled(300));
    EXPECT_TRUE(buttons.IsMenuItemEnabled(206));
}

TEST_F(PartsDialogTest, PickNamesEntriesByPositionPartNumberOrDescription) {
    list_.CurType = 303;
    list_.GetIdx();
    LISTPARTSDLGPROC proc(list_);
    HeadlessDialog dlg(259);
    // Set before OnInit, because the entries are checked against this system while the list is
    // filled.
    areas.setSysPartNum("SYS");
    proc.OnInit(dlg);
    EXPECT_EQ(FindListEntry(dlg, 257, proc.ListedEntries(257), "#1"), 0);
    // CARD is not marked CATONLY, so it stands in the plain list as well as in its category. The
    // order is Cards, CARD, Nothing for you, Plain part: four entries, so "#5" finds none.
    EXPECT_EQ(FindListEntry(dlg, 257, proc.ListedEntries(257), "CARD"), 1);
    EXPECT_EQ(FindListEntry(dlg, 257, proc.ListedEntries(257), "Plain part"), 3);
    EXPECT_EQ(FindListEntry(dlg, 257, proc.ListedEntries(257), "TCARD"),
              -1);  // not valid here, not listed
    EXPECT_EQ(FindListEntry(dlg, 257, proc.ListedEntries(257), "#5"), -1);
}

}  // namespace
}  // namespace zemo
