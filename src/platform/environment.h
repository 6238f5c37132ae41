#pragma once
// What the program asks of the machine it runs on: the working directory, the screen, the clock
// and the country's number separators.

#include <ctime>
#include <string>

namespace zemo {

struct ScreenSize {
    int width = 640;
    int height = 480;
};

struct CountrySeparators {
    char decimal = '.';
    char thousands = ',';
};

class Environment {
  public:
    virtual ~Environment() = default;
    virtual std::string CurrentDirectory() const = 0;
    virtual ScreenSize Screen() const = 0;
    // Seconds since 1970; SOURCE_DATE_EPOCH, when set, stands for the clock.
    virtual std::time_t Now() const = 0;
    // The calendar date and time of Now(): local time, or UTC when SOURCE_DATE_EPOCH fixes it.
    virtual std::tm Today() const = 0;
    virtual CountrySeparators Country() const = 0;
};

// The process's own environment: getcwd, the clock (or SOURCE_DATE_EPOCH), LC_NUMERIC. The
// screen size is the one given (the Qt host passes the real screen's).
class ProcessEnvironment : public Environment {
  public:
    explicit ProcessEnvironment(ScreenSize screen = {}) : screen_(screen) {}
    std::string CurrentDirectory() const override;
    ScreenSize Screen() const override { return screen_; }
    std::time_t Now() const override;
    std::tm Today() const override;
    CountrySeparators Country() const override;

  private:
    ScreenSize screen_;
};

}  // namespace zemo
