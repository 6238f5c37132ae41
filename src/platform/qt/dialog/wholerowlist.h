#pragma once
// A dialog's list box that shows whole rows only: whatever height the dialog's layout gives it,
// the rows' area is a whole number of rows (the few pixels left over stay empty under it), so
// no row is ever cut at the bottom and the last one, scrolled to, shows whole.
//
//     auto* list = new WholeRowList(dialog);
//     list->SetRows(8, false);   // at least eight rows high, growing with the dialog
//     list->SetRows(4, true);    // exactly four rows

#include <QListWidget>

namespace zemo {

class WholeRowList : public QListWidget {
  public:
    explicit WholeRowList(QWidget* parent);

    // The rows the list shows at least (`fixed`: exactly).
    void SetRows(int rows, bool fixed);
    // The height of one row in the list's font.
    int RowHeight() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The least (or fixed) height for the rows asked for.
    void SizeForRows();
    // The rows' area cut to whole rows.
    void FitRows();

    int rows_ = 1;
    bool fixed_ = false;
};

}  // namespace zemo
