#pragma once
// The Qt host's modal dialogs: a dialog template of the resources (resources/dialogs.h) built
// into a QDialog with Qt's layouts, its controls addressed by the template's numbers, and a
// dialog procedure of the program handling its events.
//
//     LISTPARTSDLGPROC proc(session.parts());
//     int result = zemo::RunTemplateDialog(mainWindow, kPartsDialog, proc);

class QWidget;

namespace zemo {

class DialogProc;

// Runs dialog template `templateId` modally over `parent` with `proc` handling its events;
// returns the value the procedure ended it with, or -1 when there is no such template.
int RunTemplateDialog(QWidget* parent, int templateId, zemo::DialogProc& proc);

}  // namespace zemo
