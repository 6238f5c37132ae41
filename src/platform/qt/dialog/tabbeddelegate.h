#pragma once
// Draws a list box item of the form "text\tcolumn" as the text on the left and the column
// right-aligned at the item's right edge (the parts lists' prices), the text cut with an
// ellipsis where both do not fit. Items without a tab are drawn as usual.

#include <QStyledItemDelegate>

namespace zemo {

class TabbedDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zemo
