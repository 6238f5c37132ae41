#pragma once
// An edit control's validator: the program keeps texts as Windows-1252 bytes, so an edit takes
// no character that code page lacks (typed or pasted); everything else is left to the edit.

#include <QValidator>

namespace zemo {

class Cp1252Validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace zemo
