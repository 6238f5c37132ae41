// The resource tables hold together: every dialog's controls are numbered once, labels name
// fields of their own dialog, forms pair a label with its field, buttons sit in button rows;
// the menu sends each command once and the accelerators reach the button commands.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dialog.h"
#include "resources/dialogs.h"
#include "resources/menu.h"

namespace zemo {
namespace {

// Both push button kinds count, because a default button sits in the same rows as the others.
bool IsButton(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton;
}

// The ten numbers and the table size are checked together, so a template added to the table
// without being listed here fails the size check. The numbers 0 and 241 stand for look-ups that
// must find nothing.
TEST(DialogTemplates, EveryDialogOfTheProgramIsFoundByItsNumber) {
    for (int id : {240, 259, 268, 270, 278, 408, 430, 676, 679, 706}) {
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        EXPECT_EQ(t->id, id);
    }
    EXPECT_EQ(DialogTemplates().size(), 10u);
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
    EXPECT_EQ(FindDialogTemplate(241), nullptr);
}

// One set of numbers spans all sections of a dialog, because Find looks a control up by number in
// the whole template. Different dialogs may reuse a number, so the set starts empty for each.
TEST(DialogTemplates, ControlsAreNumberedOnceAndLabelsNameFieldsOfTheirDialog) {
    for (const DialogTemplate& t : DialogTemplates()) {
        SCOPED_TRACE(t.id);
        std::set<int> ids;
        int defaults = 0;
        for (const DialogSection& section : t.sections) {
            EXPECT_FALSE(section.controls.empty());
            for (const ControlTemplate& c : section.controls) {
                EXPECT_TRUE(ids.insert(c.id).second) << "control " << c.id << " twice";
                EXPECT_FALSE(c.name.empty()) << c.id;
                if (c.kind == ControlKind::DefaultPushButton)
                    ++defaults;
                if (c.kind == ControlKind::Edit) {
                    EXPECT_GT(c.maxChars, 0) << c.id;
                }
                // An equality of two conditions checks both directions: a button outside a button
                // row fails, and so does any other control inside one. The scroll bar check below
                // works the same way.
                EXPECT_EQ(IsButton(c.kind), section.layout == SectionLayout::Buttons) << c.id;
                EXPECT_EQ(c.kind == ControlKind::ScrollBar,
                          section.layout == SectionLayout::ScrollBar)
                    << c.id;
            }
        }
        EXPECT_EQ(defaults, 1);
        // The count above shows there is exactly one default button; this shows that DefaultButton
        // gives a number which leads back to it.
        EXPECT_EQ(t.Find(t.DefaultButton())->kind, ControlKind::DefaultPushButton);
        // A second pass over the sections, apart from the checks on numbering: a label's field may
        // stand anywhere in the dialog, so it is looked up through the template and not in the
        // label's own section.
        for (const DialogSection& section : t.sections)
            for (const ControlTemplate& c : section.controls)
                if (c.buddy != kNoControl) {
                    EXPECT_EQ(c.kind, ControlKind::Label) << c.id;
                    EXPECT_NE(t.Find(c.buddy), nullptr) << c.id << " names " << c.buddy;
                }
    }
}

// A form is a run of pairs, label at an even index and field right after it. A list section has
// its label first and its list box last, with room for other controls between them.
TEST(DialogTemplates, FormsAndListsPutEachLabelBeforeItsField) {
    for (const DialogTemplate& t : DialogTemplates()) {
        for (const DialogSection& section : t.sections) {
            SCOPED_TRACE(t.id);
            const auto& cs = section.controls;
            if (section.layout == SectionLayout::Form) {
                // Fatal, because the loop reads cs[i + 1]: with an odd count the last step would
                // run past the end.
                ASSERT_EQ(cs.size() % 2, 0u);
                for (size_t i = 0; i < cs.size(); i += 2) {
                    EXPECT_EQ(cs[i].kind, ControlKind::Label);
                    EXPECT_EQ(cs[i].buddy, cs[i + 1].id);
                }
            }
            if (section.layout == SectionLayout::List) {
                // Fatal for the same reason: front and back must exist and be two different
                // controls.
                ASSERT_GE(cs.size(), 2u);
                EXPECT_EQ(cs.front().buddy, cs.back().id);
                EXPECT_EQ(cs.back().kind, ControlKind::ListBox);
            }
        }
    }
}

// One table serves captions and control texts; the row's control number decides which is compared.
// Both bay and slot dialogs are expected to have an empty caption in the template.
TEST(DialogTemplates, CaptionsAndTextsOfTheResources) {
    struct Case {
        int dialog;
        int control;  // kNoControl: the caption
        std::string text;
    };
    const Case cases[] = {
        {kPrinterDialog, kNoControl, "Printer Selection"},
        {kDiscountDialog, kNoControl, "Discount"},
        {kSystemsDialog, kNoControl, "Number of Systems"},
        {kAboutDialog, kNoControl, "About"},
        {kCustomerDialog, kNoControl, "Customer Information"},
        {kBaysDialog, kNoControl, ""},
        {kSlotsDialog, kNoControl, ""},
        {kSystemsDialog, kDlgOk, "Set"},
        {kDiscountDialog, discountdlg::LabelPrompt, "Please enter % discount"},
        {kCustomerDialog, customerdlg::FirstLabel + 7, "Contact Name:"},
        {kCustomerDialog, customerdlg::Clear, "Clear"},
        {kAboutDialog, 161, "Config Files:"},
        {kPrinterDialog, printerdlg::Label, "Printers"},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = FindDialogTemplate(c.dialog);
        ASSERT_NE(t, nullptr);
        if (c.control == kNoControl) {
            EXPECT_EQ(t->caption, c.text) << c.dialog;
        } else {
            // Checked before the text is read, since Find gives a null pointer for a number the
            // dialog does not have.
            ASSERT_NE(t->Find(c.control), nullptr) << c.dialog << "/" << c.control;
            EXPECT_EQ(t->Find(c.control)->text, c.text) << c.dialog << "/" << c.control;
        }
    }
    EXPECT_TRUE(FindDialogTemplate(kBaysDialog)->HasScrollBar());
    EXPECT_TRUE(FindDialogTemplate(kSlotsDialog)->HasScrollBar());
    EXPECT_FALSE(FindDialogTemplate(kPartsDialog)->HasScrollBar());
    // Customer fields are numbered upwards from FirstEdit, so + 3 is the fourth field.
    EXPECT_EQ(FindDialogTemplate(kCustomerDialog)->Find(customerdlg::FirstEdit + 3)->maxChars, 30);
}

// The three arrays run in step with the menu bar, so a popup that is added or moved needs its
// title, text number and help panel changed at the same index. Help is the one popup without a
// panel.
TEST(Menu900, SixPopupsInOrderWithTheirTitlesAndPanels) {
    const auto bar = Menu900();
    // The size is fatal because the loop indexes the six-element arrays by the position in the
    // bar.
    ASSERT_EQ(bar.size(), 6u);
    const char* titles[] = {"File", "Edit", "View", "Pricing", "Options", "Help"};
    const int texts[] = {200, 204, 800, 220, 227, 670};
    const int panels[] = {200, 204, 800, 220, 227, kNoHelpPanel};
    for (size_t i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i].kind, MenuEntryKind::Popup);
        EXPECT_EQ(bar[i].text, titles[i]);
        EXPECT_EQ(bar[i].runtimeText, texts[i]);
        EXPECT_EQ(bar[i].helpPanel, panels[i]);
    }
    // View's only item is at position 0 of the third popup; the Help popup ends with About.
    EXPECT_EQ(bar[2].Items()[0].command, 810);
    EXPECT_EQ(bar[5].Items().back().command, 431);
    EXPECT_EQ(bar[0].Items().size(), 16u);  // with New from Part List and Export
}

TEST(Menu900, EveryCommandOnceAndFoundWhereverItSits) {
    std::set<int> seen;
    // A lambda cannot name itself, so it receives itself as the first argument; that lets it
    // descend into popups at any depth.
    auto walk = [&](auto&& self, std::span<const MenuEntry> entries) -> void {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntryKind::Popup)
                self(self, e.Items());
            else if (e.kind == MenuEntryKind::Command) {
                EXPECT_TRUE(seen.insert(e.command).second) << e.command;
                // Compares addresses, not contents: the look-up must return the entry in the table
                // itself, including entries inside nested popups.
                EXPECT_EQ(FindMenuCommand(e.command), &e);
                EXPECT_FALSE(e.text.empty());
                EXPECT_TRUE(e.helpPanel == kNoHelpPanel || e.helpPanel == e.command) << e.command;
            }
        }
    };
    walk(walk, Menu900());
    // File holds the catalogue's ten items and the program's own two, Edit four and three.
    EXPECT_EQ(seen.size(), 10u + 2 + 4 + 3 + 1 + 10 + 5 + 5);
    EXPECT_EQ(FindMenuCommand(830)->runtimeText, 192);  // inside Options > Fonts
    EXPECT_EQ(FindMenuCommand(423)->runtimeKind, RuntimeTextKind::PriceHeading);
    EXPECT_EQ(FindMenuCommand(423)->runtimeText, 3);
    EXPECT_EQ(FindMenuCommand(226)->helpPanel, kNoHelpPanel);
    // Command 300 exists as an accelerator target, checked below, but has no menu entry.
    EXPECT_EQ(FindMenuCommand(300), nullptr);  // buttons only
}

// Keys follow the table position: index 0 is Ctrl+1 for command 300, and index 4 is Ctrl+5 for
// command 314. The commands are not consecutive, so they are listed in full.
TEST(Accelerators, CtrlDigitsToTheButtonCommands) {
    const int commands[] = {300, 301, 302, 303, 314, 311, 326, 327};
    const auto table = Accelerators();
    ASSERT_EQ(table.size(), 8u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].key, static_cast<char>('1' + i));
        EXPECT_TRUE(table[i].control);
        EXPECT_EQ(table[i].command, commands[i]);
    }
}

}  // namespace
}  // namespace zemo
