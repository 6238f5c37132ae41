#pragma once
// Outcome of start-up and the reason of the last failed load, shared by every loader.

#include <cstdint>
#include <string>

namespace zemo {

// Results of operations, as their callers test them ("result > 0" is a failure).
enum Result : int {
    kOk = 0,
    kCancelled = 2,  // the user cancelled, or there was nothing to do
    kRefused = 4,    // refused or failed with a message already shown
    kFailed = 8,     // structural or load failure that stops the operation
};

// InitStatus values of start-up.
enum InitStatusCode : int16_t {
    kInitRunning = 0,
    kInitDone = 1,
    kInitProfile = 2,
    kInitPriceList = 3,
    kInitMemory = 4,
    kInitSystems = 5,
};

struct LoadStatus {
    int16_t InitStatus = kInitRunning;
    // Reason of the last failed load; doubles as the number of the message that reports it.
    int16_t InitError = 0;
    // 1 once the numbered texts of the systems configuration file can be looked up.
    int16_t InitCfg = 0;
    // The text data file being read and its current line, for the error box: fName is empty or
    // begins with a blank when no file is being read, LineNum 0 when no line is.
    std::string fName;
    int LineNum = 0;
};

}  // namespace zemo
