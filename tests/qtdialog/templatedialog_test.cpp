// The Qt dialog host with the program's own dialog procedures, driven by key events alone under
// the offscreen platform: typing into the customer dialog, Tab, Enter, Escape and mnemonics;
// the parts list chosen with the arrow keys; the Windows-1252 rule of edits; the button order
// of the desktop; the dialog's scroll bar reaching the procedure.

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include "commands/dialogs.h"
#include "commands/session.h"
#include "commands/title_window.h"
#include "common/areas.h"
#include "engine/slots.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_ui.h"
#include "platform/headless/headless_windows.h"
#include "platform/qt/dialog/dialogwindow.h"
#include "platform/qt/dialog/templatedialog.h"
#include "platform/qt/mnemonics.h"
#include "platform/qt/qttext.h"
#include "publisher/builder.h"
#include "refdata/catalogue.h"
#include "refdata/texts.h"
#include "support/hostile_texts.h"
#include "support/temp_dir.h"
#include "windows/program.h"

namespace zemo {
namespace {

// Once the next modal dialog is up and active, `keys` works on it. A dialog the keys leave
// open is ended by the test, so that a fault fails the test instead of hanging it.
void WhenOpen(std::function<void(TemplateDialog&)> keys, bool* leftOpen) {
    // The zero timer fires once an event loop runs, and that is the loop of the modal dialog
    // opened afterwards. WhenOpen must therefore be called before the call that opens the dialog,
    // since that call blocks until the dialog ends. The function is captured by value because the
    // parameter is gone by then; leftOpen points to a local of the caller, which must still exist
    // when the timer fires.
    QTimer::singleShot(0, [keys, leftOpen] {
        auto* dialog = dynamic_cast<TemplateDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Keyboard focus and Alt shortcuts work only in the active window, so the keys wait for
        // the activation.
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // A check that fails inside keys returns from that function alone. Control comes back
        // here, and the dialog is still closed below.
        keys(*dialog);
        *leftOpen = dialog->isVisible();
        // The result -99 is one that no test expects, so a dialog ended here also fails the
        // comparison of its result.
        if (*leftOpen)
            dialog->done(-99);
    });
}

// Sending keys to whatever has the focus, as a keyboard would, makes a wrong tab order visible as
// text in the wrong place.
QWidget* Focused() {
    return QApplication::focusWidget();
}

// Types `text` into `widget` key by key, also control characters and characters beyond ASCII.
void Type(QWidget* widget, const QString& text) {
    for (QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

template <typename W>
W* Control(QDialog& dialog, int id) {
    // Relies on the host naming each widget "control" plus its template id, such as control698.
    // The result is null when the id is absent or its widget is not a W, so ask for the right
    // class before using the pointer.
    return dialog.findChild<W*>(QStringLiteral("control%1").arg(id));
}

// The numbered texts of the customer dialog, in a catalogue built here.
struct CustomerWorld {
    CustomerWorld() {
        CatalogueBuilder b;
        b.Record(0, 300, "SYS", "A system");
        b.Heading(31, "Config ~Id:");
        // Heading numbers match the ids of the labels that show them: heading 32 appears on
        // control 32, where the ~ has become Qt's & and marks N as the mnemonic.
        b.Heading(32, "Customer ~Name:");
        b.Heading(40, "Customer Information");
        b.Button(234, "~Enter");
        b.Button(235, "~Cancel");
        b.Button(237, "C~lear");
        file = b.Build();
        int16_t err = 0;
        // The order matters: the index is built from a loaded catalogue, and the areas are reset
        // after they are allocated. A failure in either step aborts the whole program, as no test
        // could go on without them.
        if (cat.Load(file, err) != 0)
            qFatal("the test catalogue does not load");
        texts.Index();
        if (!areas.Allocate())
            qFatal("the working areas cannot be allocated");
        areas.Reset();
    }
    std::string Field(int i) {
        // The customer record is a row of fields of equal size. strnlen stops at the first zero
        // byte or at the field's width, so a completely filled field does not run on into the next
        // one.
        const char* f = reinterpret_cast<const char*>(areas.ptrCus() + i * kCustomerFieldBytes);
        return std::string(f, strnlen(f, kCustomerFieldBytes));
    }

    Bytes file;
    // cat has to stay declared before texts, because members are constructed in this order and
    // texts is given cat.
    Catalogue cat;
    Texts texts{cat};
    WorkAreas areas;
    test::TitleWindow window;
};

// A scripted host whose dialogs are the Qt ones.
class QtDialogUi : public HeadlessUi {
  public:
    explicit QtDialogUi(EventLog& events) : HeadlessUi(events, nullptr) {}
    // The program's own dialogs become real Qt windows here while the rest of the interface stays
    // headless. The count goes up before the dialog runs, so a dialog opened from within another
    // is counted too.
    int RunDialog(int templateId, DialogProc& proc) override {
        ++dialogs;
        return RunTemplateDialog(nullptr, templateId, proc);
    }
    int dialogs = 0;
};

// A session over a catalogue of two base systems in a temporary data directory.
struct SessionWorld {
    SessionWorld() {
        // Both data files must be on disk before the program starts. The prices are chosen to be
        // told apart in a total: the desktop at 1000.00 with its coprocessor at 250.00 gives
        // 1250.00.
        CatalogueBuilder b;
        auto desktop = b.Record(0, 300, "D386", "Desktop 386");
        b.Option(desktop, b.Record(3, 304, "COPRO", "Coprocessor"));
        b.Slots(desktop, 3, 16, 'F', "I");
        b.Heading(71, "Slot");
        b.Record(0, 300, "T486", "Tower 486");
        b.Heading(170, "Systems");
        b.Heading(176, "Select a ~part:");
        if (!data_.WriteDataFiles(
                b.Build(), "D386        1000.00\r\nT486        2000.00\r\nCOPRO        250.00\r\n"))
            qFatal("cannot write the data files");
        program = std::make_unique<Program>(ui, env, windows);
        session = &program->session();
        SessionOptions options;
        options.dataDirectory = dir;
        // A failed start is only noted, so each test that uses this world checks started before it
        // touches the session.
        started = program->Start(options) == 0;
    }
    // The program goes first, while the interface, environment and window system passed to its
    // constructor still exist.
    ~SessionWorld() { program.reset(); }

    TempDir data_{"zemo-qtdialog"};
    const std::string dir = data_.path();
    std::ostringstream out;
    EventLog events{out};
    QtDialogUi ui{events};
    ProcessEnvironment env;
    HeadlessWindowSystem windows;
    std::unique_ptr<Program> program;
    Session* session = nullptr;
    bool started = false;
};

// A procedure that records what reaches it and ends on the template's default button.
class RecordingProc : public DialogProc {
  public:
    void OnInit(DialogHost&) override {}
    void OnCommand(DialogHost& dlg, int id, Notify) override {
        commands.push_back(id);
        if (id == endOn)
            dlg.End(7);
    }
    // Notes the position it was given before changing anything. A step down moves the bar by one
    // and all other actions leave it alone, which lets a test see whether the host moves the bar
    // by itself.
    void OnScroll(DialogHost& dlg, int id, ScrollAction action, int pos) override {
        scrolls.push_back({action, pos});
        if (action == ScrollAction::LineDown)
            dlg.SetScrollPos(id, dlg.ScrollPos(id) + 1);
    }
    std::vector<int> commands;
    std::vector<std::pair<ScrollAction, int>> scrolls;
    // With -1 no ordinary command ends the dialog; a test sets the id that should.
    int endOn = -1;
};

}  // namespace

class TemplateDialogTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void unknownTemplateIsRefused() {
        RecordingProc proc;
        // Nothing is queued to close a dialog here, so the call has to come back at once.
        QCOMPARE(RunTemplateDialog(nullptr, 241, proc), -1);
    }

    void customerDialogByKeysAlone() {
        CustomerWorld w;
        CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, "ZEMO for Windows");
        bool leftOpen = false;
        WhenOpen(
            [](TemplateDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Customer Information"));
                // The first field has the focus; the labels are buddied with mnemonics.
                QCOMPARE(Focused(), Control<QLineEdit>(d, 698));
                QCOMPARE(Control<QLabel>(d, 32)->text(), QStringLiteral("Customer &Name:"));
                QCOMPARE(Control<QLabel>(d, 32)->buddy(), Control<QLineEdit>(d, 699));
                // The accessible name is the label's text without the mnemonic mark and the colon:
                // "Customer &Name:" gives "Customer Name".
                QCOMPARE(Control<QLineEdit>(d, 699)->accessibleName(),
                         QStringLiteral("Customer Name"));
                Type(Focused(), QStringLiteral("Q-17"));
                QTest::keyClick(Focused(), Qt::Key_Tab);
                QCOMPARE(Focused(), Control<QLineEdit>(d, 699));
                Type(Focused(), QStringLiteral("Müller & Söhne"));
                QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);  // back to Config Id
                QCOMPARE(Focused(), Control<QLineEdit>(d, 698));
                QTest::keyClick(Focused(), Qt::Key_Return);  // Enter, the default button
            },
            &leftOpen);
        // Leaving by the default button gives 1. Controls 698 and 699 fill fields 0 and 1, and the
        // Config Id also becomes the window title.
        QCOMPARE(RunTemplateDialog(nullptr, kCustomerDialog, proc), 1);
        QVERIFY(!leftOpen);
        QCOMPARE(w.Field(0), std::string("Q-17"));
        QCOMPARE(w.Field(1), std::string("M\xFCller & S\xF6hne"));  // Windows-1252 bytes
        QCOMPARE(w.window.Title(), std::string("Q-17"));
    }

    void mnemonicsTakeTheMarkedLetterElseAFreeOne() {
        struct Case {
            std::vector<MnemonicItem> items;
            QStringList shown;
        };
        const auto N = [](const char* text) { return MnemonicItem{QString::fromUtf8(text), -1}; };
        const auto M = [](const char* text, qsizetype mark) {
            return MnemonicItem{QString::fromUtf8(text), mark};
        };
        const Case cases[] = {
            {{M("Enter", 0), M("Cancel", 0), M("Help", 0)}, {"&Enter", "&Cancel", "&Help"}},
            // The data's letter, not the first one; an unmarked text takes a free one.
            {{M("Cancel", 0), M("Clear", 1), N("OK")}, {"&Cancel", "C&lear", "&OK"}},
            {{N("Clear"), M("Cancel", 0)}, {"C&lear", "&Cancel"}},
            // A mark that repeats an earlier one is given up.
            {{M("Save", 0), M("Set", 0)}, {"&Save", "S&et"}},
            // Beginnings of words first, whatever their case; then any letter or digit.
            {{M("No", 0), N("number of systems")}, {"&No", "number &of systems"}},
            {{M("Yes", 0), N("Yellow")}, {"&Yes", "Y&ellow"}},
            {{N("Tab"), N("Tab 2")}, {"&Tab", "Tab &2"}},
            // A literal "&" shows; a text with nothing free has no mnemonic.
            {{N("Smith & Sons")}, {"&Smith && Sons"}},
            {{M("A", 0), N("a"), N("")}, {"&A", "a", ""}},
            {{M("- x", 0)}, {"- &x"}},
        };
        for (const Case& c : cases) {
            std::vector<MnemonicItem> items = c.items;
            AssignMnemonics(items);
            QStringList shown;
            for (const MnemonicItem& item : items) shown << WithMnemonic(item);
            QCOMPARE(shown, c.shown);
        }
        QCOMPARE(SplitMark(QStringLiteral("C~lear")).mark, 1);
        QCOMPARE(SplitMark(QStringLiteral("Clear~")).mark, -1);
        QCOMPARE(SplitQtMark(QStringLiteral("Smith && &Sons")).text,
                 QStringLiteral("Smith & Sons"));
        QCOMPARE(SplitQtMark(QStringLiteral("Smith && &Sons")).mark, 8);
    }

    void clearStaysOpenAndCancelEnds() {
        // Clear reached by Tab through the eight fields and the buttons before it, or by the
        // letter the data marks (Cancel and Clear both begin with C: the data gives Clear its
        // "l"); Cancel by Escape or by its own letter. A mnemonic clicks its button as the
        // mouse does, after a moment.
        auto tabToClear = [](TemplateDialog& d) {
            auto* clear = Control<QPushButton>(d, customerdlg::Clear);
            for (int i = 0; i < 20 && Focused() != clear; ++i)
                QTest::keyClick(Focused(), Qt::Key_Tab);
            QCOMPARE(Focused(), clear);
            QTest::keyClick(Focused(), Qt::Key_Space);
        };
        auto altL = [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier); };
        auto escape = [](TemplateDialog&) { QTest::keyClick(Focused(), Qt::Key_Escape); };
        auto altC = [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier); };
        const struct {
            std::function<void(TemplateDialog&)> clear, cancel;
        } ways[] = {{tabToClear, escape}, {altL, altC}};
        for (const auto& way : ways) {
            CustomerWorld w;
            std::strcpy(reinterpret_cast<char*>(w.areas.ptrCus()), "old");
            CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, "ZEMO for Windows");
            bool leftOpen = false;
            WhenOpen(
                [&way](TemplateDialog& d) {
                    QCOMPARE(Control<QLineEdit>(d, 698)->text(), QStringLiteral("old"));
                    QCOMPARE(Control<QPushButton>(d, customerdlg::Clear)->text(),
                             QStringLiteral("C&lear"));
                    QCOMPARE(Control<QPushButton>(d, customerdlg::Cancel)->text(),
                             QStringLiteral("&Cancel"));
                    // What the procedure handed the button is what it reads back.
                    QCOMPARE(d.GetText(customerdlg::Clear), std::string("Clear"));
                    way.clear(d);
                    QTRY_COMPARE(Control<QLineEdit>(d, 698)->text(), QString());
                    QVERIFY(d.isVisible());
                    way.cancel(d);
                    QTRY_VERIFY(!d.isVisible());
                },
                &leftOpen);
            QCOMPARE(RunTemplateDialog(nullptr, kCustomerDialog, proc), 0);
            QVERIFY(!leftOpen);
            QCOMPARE(w.Field(0), std::string());  // Clear empties at once; Cancel keeps that
        }
    }

    void typingReplacesTheTextOfTheFocusedField() {
        CustomerWorld w;
        std::strcpy(reinterpret_cast<char*>(w.areas.ptrCus()), "old");
        CUSTOMERINFODLGPROC proc(w.texts, w.areas.ptrCus(), w.window, "ZEMO for Windows");
        bool leftOpen = false;
        WhenOpen(
            [](TemplateDialog&) {
                // The field opens with its old text selected, so the first key replaces it;
                // without the selection the result would contain both words.
                Type(Focused(), QStringLiteral("new"));
                QTest::keyClick(Focused(), Qt::Key_Return);
            },
            &leftOpen);
        QCOMPARE(RunTemplateDialog(nullptr, kCustomerDialog, proc), 1);
        QCOMPARE(QString::fromStdString(w.Field(0)), QStringLiteral("new"));
    }

    void editsRefuseCharactersTheCodePageLacks() {
        const struct {
            QString typed;
            QString kept;
        } cases[] = {
            {QStringLiteral("a\u20ACb"), QStringLiteral("a\u20ACb")},  // the euro sign is 0x80
            {QStringLiteral("a\u0100b"), QStringLiteral("ab")},        // A with macron is not
            {QStringLiteral("x\u2192y"), QStringLiteral("xy")},        // nor an arrow
            // nor a control character, which would reach the file and the report
            {QStringLiteral("a\u0007b\u001bc"), QStringLiteral("abc")},
            {QStringLiteral("d\u007fe"), QStringLiteral("de")},
        };
        for (const auto& c : cases) {
            RecordingProc proc;
            TemplateDialog d(*FindDialogTemplate(kCustomerDialog), proc, nullptr);
            auto* edit = Control<QLineEdit>(d, 700);
            Type(edit, c.typed);
            QCOMPARE(edit->text(), c.kept);
            // Pasted text goes through the same rule.
            edit->clear();
            edit->insert(QStringLiteral("p\u0100"));
            QCOMPARE(edit->text(), QString());
            edit->insert(QStringLiteral("p\tq"));
            QCOMPARE(edit->text(), QString());
            QCOMPARE(edit->maxLength(), 30);
        }
        RecordingProc proc;
        TemplateDialog d(*FindDialogTemplate(kCustomerDialog), proc, nullptr);
        d.SetText(701, "\x80 5");
        QCOMPARE(Control<QLineEdit>(d, 701)->text(), QStringLiteral("\u20AC 5"));
        QCOMPARE(d.GetText(701), std::string("\x80 5"));
    }

    void buttonsFollowTheDesktopOrder() {
        // Each template's buttons stand where the desktop's own button box puts standard
        // buttons of the same roles.
        const std::map<ButtonRole, QDialogButtonBox::StandardButton> standard = {
            {ButtonRole::Accept, QDialogButtonBox::Ok},
            {ButtonRole::Reject, QDialogButtonBox::Cancel},
            {ButtonRole::Yes, QDialogButtonBox::Yes},
            {ButtonRole::No, QDialogButtonBox::No},
            {ButtonRole::Help, QDialogButtonBox::Help},
            {ButtonRole::Reset, QDialogButtonBox::Reset},
        };
        // Positions mean something only once a window is shown and laid out, so both boxes are
        // shown before this sorts their buttons from left to right.
        auto byX = [](QList<QAbstractButton*> buttons) {
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            return buttons;
        };
        for (const DialogTemplate& t : DialogTemplates()) {
            RecordingProc proc;
            TemplateDialog d(t, proc, nullptr);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QDialogButtonBox reference;
            // Links each button of the reference box to the template id with the same role, so
            // that the two boxes can be compared as lists of ids. A role missing from the map
            // above makes at() throw, so a new role needs an entry there.
            std::map<QAbstractButton*, int> idOf;
            for (const DialogSection& s : t.sections)
                for (const ControlTemplate& c : s.controls)
                    if (c.role != ButtonRole::None)
                        idOf[reference.addButton(standard.at(c.role))] = c.id;
            reference.show();
            QVERIFY(QTest::qWaitForWindowExposed(&reference));
            std::vector<int> expected, shown;
            for (QAbstractButton* b : byX(reference.buttons())) expected.push_back(idOf[b]);
            auto* box = d.findChild<QDialogButtonBox*>();
            QVERIFY(box);
            // mid(7) drops the seven letters of "control" and leaves the id: control234 gives 234.
            for (QAbstractButton* b : byX(box->buttons()))
                shown.push_back(b->objectName().mid(7).toInt());
            QCOMPARE(shown, expected);
            auto* def = Control<QPushButton>(d, t.DefaultButton());
            QVERIFY(def && def->isDefault());
        }
    }

    void everyDialogSizesToLongTexts() {
        // Labels and buttons with long texts are shown whole: the dialog grows to them. Each
        // dialog is also written to the build tree for a look (dialog<number>.png).
        const std::string longText(36, 'W');
        for (const DialogTemplate& t : DialogTemplates()) {
            RecordingProc proc;
            TemplateDialog d(t, proc, nullptr);
            d.SetTitle("Title");
            for (const DialogSection& s : t.sections)
                for (const ControlTemplate& c : s.controls) {
                    // Scroll bars take no text, and list entries go in through ListAdd.
                    if (c.kind == ControlKind::ListBox)
                        d.ListAdd(c.id, longText + "\t 1000.00");
                    else if (c.kind != ControlKind::ScrollBar)
                        d.SetText(c.id, c.kind == ControlKind::Label ? longText : "Wide button");
                }
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            for (QWidget* w : d.findChildren<QWidget*>()) {
                // Edits and lists can scroll their content, so only labels and buttons must be as
                // wide as their size hint; a narrower one would cut its text.
                if (!qobject_cast<QLabel*>(w) && !qobject_cast<QPushButton*>(w))
                    continue;
                QVERIFY2(
                    w->width() >= w->sizeHint().width(),
                    qPrintable(QStringLiteral("%1 in dialog %2").arg(w->objectName()).arg(t.id)));
            }
            d.grab().save(QStringLiteral("dialog%1.png").arg(t.id));
        }
    }

    void hostileTextsShowAsTheyStand() {
        // Markup, control characters and a 300-character name through every title, label,
        // button, field and list of every dialog: each shows the bytes as they stand (labels
        // as plain text, never markup), the fields keep what they take, and the dialogs paint.
        const auto hostile = test::HostileTexts();
        for (const std::string& text : hostile) {
            for (const DialogTemplate& t : DialogTemplates()) {
                RecordingProc proc;
                TemplateDialog d(t, proc, nullptr);
                d.SetTitle(text);
                for (const DialogSection& s : t.sections)
                    for (const ControlTemplate& c : s.controls) {
                        if (c.kind == ControlKind::ListBox)
                            d.ListAdd(c.id, text + "\t 1.00");
                        else if (c.kind != ControlKind::ScrollBar)
                            d.SetText(c.id, text);
                    }
                d.show();
                QVERIFY(QTest::qWaitForWindowExposed(&d));
                QVERIFY(!d.grab().isNull());
                const QString shown = ToQt(text);
                QCOMPARE(d.windowTitle(), shown);
                for (QLabel* label : d.findChildren<QLabel*>())
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                for (const DialogSection& s : t.sections)
                    for (const ControlTemplate& c : s.controls) {
                        const QString where =
                            QStringLiteral("control %1 of dialog %2").arg(c.id).arg(t.id);
                        if (c.kind == ControlKind::Label && c.buddy == kNoControl)
                            QVERIFY2(Control<QLabel>(d, c.id)->text() == shown, qPrintable(where));
                        if (c.kind == ControlKind::Edit)
                            QVERIFY2(Control<QLineEdit>(d, c.id)->text() ==
                                         (c.maxChars > 0 ? shown.left(c.maxChars) : shown),
                                     qPrintable(where));
                        if (c.kind == ControlKind::ListBox)
                            QVERIFY2(d.ListText(c.id, 0) == text + "\t 1.00", qPrintable(where));
                    }
            }
        }
    }

    void listsShowWholeRows() {
        // Whatever height the dialog has, a list's rows area holds whole rows, and the last
        // entry scrolled to shows whole: the list of a parts list, growing with the dialog,
        // and the four-row list of a form (the slot details' attributes).
        struct Case {
            int dialog;
            int list;
            int entries;
        };
        for (const Case& c :
             {Case{kPartsDialog, partsdlg::List, 40}, Case{kPartsDialog, partsdlg::List, 3},
              Case{kSlotsDialog, slotsdlg::Attributes, 10}}) {
            RecordingProc proc;
            TemplateDialog d(*FindDialogTemplate(c.dialog), proc, nullptr);
            for (int i = 0; i < c.entries; ++i)
                d.ListAdd(c.list, "Entry " + std::to_string(i) + "\t 100.00");
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            auto* list = Control<QListWidget>(d, c.list);
            const int row = list->sizeHintForRow(0);
            QVERIFY(row > 0);
            for (int extra = 0; extra < 2 * row; extra += 3) {
                d.resize(d.width(), d.minimumSizeHint().height() + extra);
                QApplication::processEvents();
                const QString where =
                    QStringLiteral("dialog %1, %2 pixels more").arg(c.dialog).arg(extra);
                QVERIFY2(list->viewport()->height() % row == 0, qPrintable(where));
                list->scrollToBottom();
                const QRect last = list->visualItemRect(list->item(list->count() - 1));
                QVERIFY2(list->viewport()->rect().contains(last), qPrintable(where));
            }
        }
    }

    void partsListChosenWithTheArrowKeys() {
        SessionWorld w;
        QVERIFY(w.started);
        bool leftOpen = false;
        WhenOpen(
            [](TemplateDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Systems"));
                auto* list = Control<QListWidget>(d, 257);
                QCOMPARE(Focused(), list);
                QCOMPARE(list->count(), 2);
                QCOMPARE(Control<QLabel>(d, 176)->buddy(), list);
                QCOMPARE(d.ListSelection(257), 0);  // the focus selects the first entry
                QTest::keyClick(Focused(), Qt::Key_Down);
                QCOMPARE(d.ListSelection(257), 1);
                QTest::keyClick(Focused(), Qt::Key_Down);  // no further
                QCOMPARE(d.ListSelection(257), 1);
                QTest::keyClick(Focused(), Qt::Key_Return);
            },
            &leftOpen);
        // The command opens the list and returns after the keys have closed it. The Tower has no
        // option, so one dialog is the right count.
        w.session->Command(300);
        QVERIFY(!leftOpen);
        QCOMPARE(w.ui.dialogs, 1);
        QCOMPARE(std::string(w.session->areas().SysPartNum()).substr(0, 4), std::string("T486"));
    }

    void anOptionDialogOpensOverThePartsList() {
        SessionWorld w;
        QVERIFY(w.started);
        bool leftOpen = false, optionLeftOpen = false;
        WhenOpen(
            [&optionLeftOpen](TemplateDialog& parts) {
                // The list takes the focus with its first entry, Desktop 386, which has an option.
                QCOMPARE(parts.ListSelection(257), 0);
                // The second set of keys has to be queued before Return is pressed: that key press
                // opens the option dialog and does not return until it has ended. The inner timer
                // then finds the option dialog as the active modal widget, not the list.
                WhenOpen(
                    [](TemplateDialog& option) {
                        QCOMPARE(option.objectName(), QStringLiteral("dialog408"));
                        QCOMPARE(Control<QLabel>(option, optiondlg::OptionDescr)->text().trimmed(),
                                 QStringLiteral("Coprocessor"));
                        QTest::keyClick(Focused(), Qt::Key_Return);  // Yes, the default
                    },
                    &optionLeftOpen);
                QTest::keyClick(Focused(), Qt::Key_Return);
                QVERIFY(!parts.isVisible());  // the system's choice closed the list
            },
            &leftOpen);
        w.session->Command(300);
        QVERIFY(!leftOpen);
        QVERIFY(!optionLeftOpen);
        QCOMPARE(w.ui.dialogs, 2);
        // 1000.00 for the desktop and 250.00 for the accepted coprocessor.
        QCOMPARE(w.session->TotPrice(), 1250.0f);
    }

    void slotDetailsScrolledFromTheKeyboard() {
        SessionWorld w;
        QVERIFY(w.started);
        bool leftOpen = false, optionLeftOpen = false;
        WhenOpen(
            [&optionLeftOpen](TemplateDialog&) {
                // Declining the option still leaves the desktop chosen, and its record brings the
                // three slots checked below.
                WhenOpen([](TemplateDialog&) { QTest::keyClick(Focused(), Qt::Key_Escape); },
                         &optionLeftOpen);  // the option declined
                QTest::keyClick(Focused(), Qt::Key_Return);
            },
            &leftOpen);
        w.session->Command(300);
        QVERIFY(!leftOpen && !optionLeftOpen);
        QCOMPARE(int(w.session->cfg().TotSlots), 3);

        const std::array<AttrName, 10> table{};
        SlotsDlgProc proc(w.session->cfg(), w.session->texts(), table, 0);
        WhenOpen(
            [](TemplateDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("Slot 1"));
                auto* bar = Control<QScrollBar>(d, kIdDialogScrollBar);
                for (int i = 0; i < 10 && Focused() != bar; ++i)
                    QTest::keyClick(Focused(), Qt::Key_Tab);
                QCOMPARE(Focused(), bar);
                QTest::keyClick(bar, Qt::Key_Down);
                QCOMPARE(d.windowTitle(), QStringLiteral("Slot 2"));
                // The bar's value is the slot number itself, counted from 1. From 2 a page of five
                // would lead to 7, beyond the three slots, so the next key ends at 3.
                QCOMPARE(bar->value(), 2);
                QTest::keyClick(bar, Qt::Key_PageDown);  // by five, held at the last slot
                QCOMPARE(d.windowTitle(), QStringLiteral("Slot 3"));
                QTest::keyClick(bar, Qt::Key_Escape);
            },
            &leftOpen);
        QCOMPARE(RunTemplateDialog(nullptr, kSlotsDialog, proc), 0);
        QVERIFY(!leftOpen);
    }

    void aDoubleClickChoosesAListEntry() {
        CustomerWorld w;
        // Supplies two fixed printers, so the list does not depend on the machine that runs the
        // test.
        struct PrinterUi : QtDialogUi {
            using QtDialogUi::QtDialogUi;
            std::vector<PrinterEntry> Printers() const override {
                return {{"Draft", "TTY,LPT1:"}, {"Laser", "PSCRIPT,LPT2:"}};
            }
        };
        std::ostringstream out;
        EventLog events{out};
        PrinterUi ui{events};
        PrinterChoice choice;
        SELECTPRINTERDLGPROC proc(w.texts, ui, choice);
        bool leftOpen = false;
        WhenOpen(
            [](TemplateDialog& d) {
                auto* list = Control<QListWidget>(d, printerdlg::List);
                QCOMPARE(list->count(), 2);
                // visualItemRect gives coordinates of the viewport, so the clicks must go to the
                // viewport and not to the list widget around it.
                const QPoint at = list->visualItemRect(list->item(1)).center();
                // A double click: the first click, then the second press as a double click.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            },
            &leftOpen);
        // This dialog returns 0 although a printer was chosen; the choice itself is read from the
        // object handed to the procedure.
        QCOMPARE(RunTemplateDialog(nullptr, kPrinterDialog, proc), 0);
        QVERIFY(!leftOpen);
        QCOMPARE(choice.szSelPtrName, std::string("Laser"));
    }

    void partsListEscapeChoosesNothing() {
        SessionWorld w;
        QVERIFY(w.started);
        const std::string before(w.session->areas().SysPartNum());
        bool leftOpen = false;
        WhenOpen(
            [](TemplateDialog&) {
                // Moving the selection first shows that a selected entry counts for nothing until
                // it is confirmed.
                QTest::keyClick(Focused(), Qt::Key_Down);
                QTest::keyClick(Focused(), Qt::Key_Escape);
            },
            &leftOpen);
        w.session->Command(300);
        QVERIFY(!leftOpen);
        QCOMPARE(w.ui.dialogs, 1);
        QCOMPARE(std::string(w.session->areas().SysPartNum()), before);
        QVERIFY(w.session->buttons().IsEnabled(300));  // still no system
    }

    void scrollBarActionsReachTheProcedureWhichKeepsThePosition() {
        RecordingProc proc;
        TemplateDialog d(*FindDialogTemplate(kBaysDialog), proc, nullptr);
        d.SetScrollRange(kIdDialogScrollBar, 1, 4);
        d.SetScrollPos(kIdDialogScrollBar, 1);
        auto* bar = Control<QScrollBar>(d, kIdDialogScrollBar);
        QVERIFY(bar);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(d.ScrollPos(kIdDialogScrollBar), 2);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);  // the procedure ignores it
        QCOMPARE(d.ScrollPos(kIdDialogScrollBar), 2);
        using A = ScrollAction;
        // The step down proposes 2 and the procedure sets it. The page up from 2 proposes 1, the
        // lowest of the range, but the procedure does nothing, so the bar is back at 2 when
        // EndScroll follows.
        const std::vector<std::pair<A, int>> expected = {
            {A::LineDown, 2}, {A::EndScroll, 2}, {A::PageUp, 1}, {A::EndScroll, 2}};
        QCOMPARE(proc.scrolls, expected);
        // The OK button ends it through the procedure; the title bar's close is OnClose.
        proc.endOn = kDlgOk;
        QVERIFY(!d.close());  // OnClose sends Cancel (2), which does not end this procedure
        QCOMPARE(proc.commands.back(), kIdCancelCommand);
    }
};

}  // namespace zemo

// Supplies main with a QApplication, which widgets need. The generated moc code is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(zemo::TemplateDialogTest)
#include "templatedialog_test.moc"
