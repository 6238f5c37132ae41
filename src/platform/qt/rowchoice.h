#pragma once
// The Qt window of a RowChoice: the table, a pane under it with the explanation of the row
// that cannot be chosen when it is selected, the choose button (enabled on a row that can be
// chosen; a double click or Enter chooses it too) and Close.

#include <QWidget>

#include "platform/ui.h"

namespace zemo {

// Runs the window modally over `parent`: the row chosen, or -1.
int RunRowChoice(QWidget* parent, const RowChoice& choice);

}  // namespace zemo
