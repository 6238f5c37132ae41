#pragma once
// The state of the message line under the buttons: whether the information area shows its six
// items, has a message waiting to be shown, or shows one. The text itself is in Texts::msg1
// while it waits; once shown it is kept here and msg1 is blank again. Paints only read it.
//
//     MessageLine line;
//     line.Put(5);                       // ZEMOGetMessage put message 5 into msg1
//     line.Show(msg1);                   // the next update: it is on display now
//     line.BeginAction();                // the user's next command or choice
//     line.ShowItems();                  // its update: the items again

#include <cstdint>
#include <string>
#include <string_view>

namespace zemo {

class MessageLine {
  public:
    enum class State {
        Items,    // the date, the total and the number of systems
        Waiting,  // a message is in msg1 and shows at the next update
        Showing,  // a message is on display until the next update or message
    };

    State state() const { return state_; }
    bool Waiting() const { return state_ == State::Waiting; }
    // The message on display (empty unless Showing).
    const std::string& Shown() const { return shown_; }
    // Whether the message on display was shown by the user's current command or choice: the
    // updates that follow within the same command (the parts list dialog's and the
    // dispatcher's) leave it on display, so that a refusal can be read.
    bool ShownByThisAction() const { return state_ == State::Showing && !earlier_; }

    // The user starts a command or a choice: a message on display belongs to an earlier one
    // and goes at this one's update.
    void BeginAction() { earlier_ = true; }

    // Message `number` has been put into msg1 (0: a text not from the catalogue's messages).
    void Put(int number = 0) {
        state_ = State::Waiting;
        waitingNumber_ = number;
    }
    // The waiting message `text` goes on display.
    void Show(std::string_view text) {
        shown_ = std::string(text);
        shownNumber_ = waitingNumber_;
        state_ = State::Showing;
        earlier_ = false;
        ++shows_;
    }
    // The number of the message on display (0 when none or not a numbered message), and how
    // many messages have gone on display so far: a window that pairs something with the
    // message on display sees a new message by the count.
    int ShownNumber() const { return state_ == State::Showing ? shownNumber_ : 0; }
    uint64_t Shows() const { return shows_; }
    // An update with no message waiting: a message on display goes, the items come back.
    void ShowItems() {
        shown_.clear();
        state_ = State::Items;
    }
    // A waiting message is dropped unseen (the area is to be drawn anew with its items); one
    // on display stays.
    void DropWaiting() {
        if (state_ == State::Waiting)
            state_ = shown_.empty() ? State::Items : State::Showing;
    }

  private:
    State state_ = State::Items;
    std::string shown_;
    int waitingNumber_ = 0;
    int shownNumber_ = 0;
    uint64_t shows_ = 0;
    bool earlier_ = false;
};

}  // namespace zemo
