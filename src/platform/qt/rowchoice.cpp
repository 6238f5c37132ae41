/*
 * Shows the rows of a RowChoice in a modal dialog and hands back the index of the one picked.
 * Moving the current row drives everything else: it refills the explanation pane and switches the
 * choose button on or off. The button and a double click both end in one local function, which
 * tests the row again before it closes the dialog.
 */
#include "platform/qt/rowchoice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qt/qttext.h"

namespace zemo {

// The handlers capture locals and `choice` by reference, which holds because exec() blocks until
// the dialog is finished. The result indexes choice.rows.
int RunRowChoice(QWidget* parent, const RowChoice& choice) {
    QDialog dialog(parent);
    dialog.setWindowTitle(ToQt(choice.caption));
    dialog.setObjectName(QStringLiteral("rowChoice"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(ToQt(choice.hint), &dialog);
    // Without this QLabel guesses the format, and a hint that looks like markup would be rendered
    // as rich text.
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* table = new QTableWidget(static_cast<int>(choice.rows.size()),
                                   static_cast<int>(choice.headings.size()), &dialog);
    table->setObjectName(QStringLiteral("rowChoiceTable"));
    table->setAccessibleName(ToQt(choice.caption));
    QStringList headings;
    for (const std::string& h : choice.headings) headings << ToQt(h);
    table->setHorizontalHeaderLabels(headings);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (size_t r = 0; r < choice.rows.size(); ++r) {
        const RowChoice::Row& row = choice.rows[r];
        // Cells beyond the headings are dropped: with 3 headings, a row of 5 cells fills columns 0
        // to 2. A shorter row leaves its last columns without items.
        for (size_t c = 0; c < row.cells.size() && c < choice.headings.size(); ++c) {
            auto* item = new QTableWidgetItem(ToQt(row.cells[c]));
            // Greyed by colour only; the row stays selectable so that its explanation can be read.
            if (!row.choosable)
                item->setForeground(table->palette().color(QPalette::Disabled, QPalette::Text));
            // The tooltip is the second line of the explanation, or the first when there is just
            // one.
            if (!row.why.empty())
                item->setToolTip(ToQt(row.why.size() > 1 ? row.why[1] : row.why[0]));
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);

    auto* why = new QPlainTextEdit(&dialog);
    why->setObjectName(QStringLiteral("rowChoiceWhy"));
    why->setAccessibleName(QStringLiteral("Why"));
    why->setReadOnly(true);
    why->setMaximumHeight(why->fontMetrics().lineSpacing() * 7);
    layout->addWidget(why);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    if (!choice.closeButton.empty())
        buttons->button(QDialogButtonBox::Close)->setText(ToQt(choice.closeButton));
    QPushButton* chooseButton =
        buttons->addButton(ToQt(choice.chooseButton), QDialogButtonBox::AcceptRole);
    chooseButton->setEnabled(false);
    layout->addWidget(buttons);

    int chosen = -1;
    const auto current = [&] { return table->currentRow(); };
    const auto choosable = [&](int r) {
        return r >= 0 && static_cast<size_t>(r) < choice.rows.size() &&
               choice.rows[static_cast<size_t>(r)].choosable;
    };
    // Connected before the first row is made current below, so that this selection already fills
    // the pane and sets the button.
    QObject::connect(
        table, &QTableWidget::currentCellChanged, &dialog, [&](int row, int, int, int) {
            chooseButton->setEnabled(choosable(row));
            chooseButton->setDefault(choosable(row));
            QString text;
            if (row >= 0 && static_cast<size_t>(row) < choice.rows.size())
                for (const std::string& line : choice.rows[static_cast<size_t>(row)].why)
                    text += ToQt(line) + QLatin1Char('\n');
            why->setPlainText(text);
        });
    // A double click does not pass through the button, so its disabled state is no protection
    // there; a row that cannot be chosen leaves the dialog open.
    const auto accept = [&] {
        if (!choosable(current()))
            return;
        chosen = current();
        dialog.accept();
    };
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, [&](int, int) { accept(); });
    QObject::connect(chooseButton, &QPushButton::clicked, &dialog, accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // With no rows nothing becomes current, and the choose button stays disabled.
    if (!choice.rows.empty())
        table->setCurrentCell(0, 0);
    // Columns totalling 600 pixels give a width of 640; at 300 the sum of 340 is not above 500, so
    // 560 is used.
    const QSize hintSize = table->horizontalHeader()->length() + 40 > 500
                               ? QSize(table->horizontalHeader()->length() + 40, 420)
                               : QSize(560, 420);
    dialog.resize(hintSize);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return chosen;
}

}  // namespace zemo
