#include "platform/qt/dialog/cp1252validator.h"

#include "platform/qt/qttext.h"

namespace zemo {

QValidator::State Cp1252Validator::validate(QString& input, int& /*pos*/) const {
    return FromQtTyped(input) ? Acceptable : Invalid;
}

}  // namespace zemo
