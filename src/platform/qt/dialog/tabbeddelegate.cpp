/*
 * Paints and measures list items whose display text contains a tab. Both overrides fill a copy of
 * the style option from the index and split its text; an item without a tab is left to the base
 * class. For a tabbed item, paint has the style draw the row with the shortened left part, then
 * draws the column on top.
 */
#include "platform/qt/dialog/tabbeddelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace zemo {
namespace {

// Space between the text and the column, in average character widths.
constexpr int kColumnGap = 3;

struct Parts {
    QString text;
    QString column;
    bool tabbed = false;
};

// Only the first tab splits: "Bolt\t1.20\tx" gives "Bolt" and "1.20\tx".
Parts Split(const QString& shown) {
    const qsizetype tab = shown.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {shown, {}, false};
    return {shown.left(tab).trimmed(), shown.mid(tab + 1).trimmed(), true};
}

}  // namespace

void TabbedDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const Parts parts = Split(opt.text);
    if (!parts.tabbed) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, opt.widget) + 1;
    const int columnWidth = opt.fontMetrics.horizontalAdvance(parts.column);
    // With an item 200 wide, a column of 40, average characters of 7 and a margin of 3, this
    // leaves 200 - 40 - 21 - 6 = 133 pixels.
    const int room = opt.rect.width() - columnWidth -
                     kColumnGap * opt.fontMetrics.averageCharWidth() - 2 * margin;
    opt.text = opt.fontMetrics.elidedText(parts.text, Qt::ElideRight, std::max(room, 0));
    // The style also paints the row's background and selection, so this must come before the
    // column's text or would cover it.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(opt.rect.adjusted(margin, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                      parts.column);
    painter->restore();
}

QSize TabbedDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const Parts parts = Split(opt.text);
    // The base class measures the unsplit text; for a tabbed item only its height is kept.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (parts.tabbed)
        size.setWidth(opt.fontMetrics.horizontalAdvance(parts.text) +
                      kColumnGap * opt.fontMetrics.averageCharWidth() +
                      opt.fontMetrics.horizontalAdvance(parts.column) + 8);
    return size;
}

}  // namespace zemo
