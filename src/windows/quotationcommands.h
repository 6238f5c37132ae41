#pragma once
// The program's own commands of quotations and part lists: File > Export... (CSV or JSON, by
// the type chosen in the file dialog), File > New from Part List... (a configuration built
// from a list, what was refused shown in the explanation window), and Edit > Which Systems
// Fit... (the configuration's parts built on every base system, shown as a table from which a
// system that fits is chosen to build the configuration again on it).
//
//     if (RunQuotationCommand(program, command)) return;   // before the dispatcher

namespace zemo {

class Program;

// Carries out `command` when it is one of the three; false for any other command.
bool RunQuotationCommand(Program& program, int command);

}  // namespace zemo
