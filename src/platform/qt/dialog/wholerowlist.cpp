#include "platform/qt/dialog/wholerowlist.h"

#include <QScrollBar>
#include <algorithm>

namespace zemo {

WholeRowList::WholeRowList(QWidget* parent) : QListWidget(parent) {
    // The pixels left under the rows look like the list's own empty space.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Rows change height when the font does; the first entry is the first row to measure.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        SizeForRows();
        FitRows();
    });
}

int WholeRowList::RowHeight() const {
    if (count() > 0)
        return std::max(1, sizeHintForRow(0));
    // An empty list measures a row as its delegate would draw one.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = QStringLiteral("Xg");
    option.features |= QStyleOptionViewItem::HasDisplay;
    return std::max(1, itemDelegate()->sizeHint(option, QModelIndex()).height());
}

void WholeRowList::SetRows(int rows, bool fixed) {
    rows_ = std::max(1, rows);
    fixed_ = fixed;
    SizeForRows();
}

void WholeRowList::SizeForRows() {
    const int height = rows_ * RowHeight() + 2 * frameWidth();
    if (fixed_)
        setFixedHeight(height);
    else
        setMinimumHeight(height);
}

void WholeRowList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    FitRows();
}

void WholeRowList::FitRows() {
    const int row = RowHeight();
    const QMargins margins = viewportMargins();
    const int room = viewport()->height() + margins.bottom();
    const int spare = room > row ? room % row : 0;
    if (spare != margins.bottom())
        setViewportMargins(margins.left(), margins.top(), margins.right(), spare);
}

}  // namespace zemo
