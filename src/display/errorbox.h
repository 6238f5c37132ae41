#pragma once
// The error box: a structural error shown in a modal message box with the message text (one
// of four built-in texts until the catalogue's texts are loaded), the file being read and its
// line number.

#include <string>

#include "common/errorreport.h"
#include "common/loadstatus.h"
#include "platform/ui.h"
#include "refdata/texts.h"

namespace zemo {

class ErrorBox : public ErrorReporter {
  public:
    ErrorBox(Texts& texts, Ui& ui, const LoadStatus& status)
        : texts_(texts), ui_(ui), status_(status) {}

    void DoError(int number) override;
    // The text of the box for error `number`: the 30-character message, then "\n File = " and
    // the file name (at most 12 characters) when a file is being read, then
    // "\n Line Number = " and the line when there is one.
    std::string ErrorText(int number);

    // The file name and line number as they last went into a message.
    const std::string& dfName() const { return dfName_; }
    const std::string& dLineNum() const { return dLineNum_; }

  private:
    Texts& texts_;
    Ui& ui_;
    const LoadStatus& status_;
    std::string dfName_;
    std::string dLineNum_;
};

}  // namespace zemo
