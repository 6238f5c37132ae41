#include "platform/qt/dialog/templatedialog.h"

#include "platform/qt/dialog/dialogwindow.h"
#include "resources/dialogs.h"

namespace zemo {

// Finds the template by its number and runs it in a local dialog, which is destroyed before the
// caller gets the result.
int RunTemplateDialog(QWidget* parent, int templateId, zemo::DialogProc& proc) {
    const DialogTemplate* tmpl = FindDialogTemplate(templateId);
    if (!tmpl)
        return -1;
    TemplateDialog dialog(*tmpl, proc, parent);
    return dialog.Run();
}

}  // namespace zemo
