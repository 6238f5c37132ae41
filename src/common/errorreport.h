#pragma once
// The modal error box as the logic below the display sees it: structural errors (a price list
// that cannot be read again, a recursive catalogue) are reported through it by number.

namespace zemo {

class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    // Shows error `number` (a message of the catalogue, or a built-in text before the catalogue
    // is loaded) with the file and line being read, and returns once the user has confirmed it.
    virtual void DoError(int number) = 0;
};

}  // namespace zemo
