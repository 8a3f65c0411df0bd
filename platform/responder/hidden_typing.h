// Keeps what is typed on the terminal from being shown, for a password read from standard input.
#pragma once

#include <istream>

class HiddenTyping {
public:
    // Hides typing while it lives, when the stream is standard input and that is a terminal.
    explicit HiddenTyping(std::istream& in);
    ~HiddenTyping();
    HiddenTyping(const HiddenTyping&) = delete;
    HiddenTyping& operator=(const HiddenTyping&) = delete;

private:
    unsigned long saved_ = 0; // the terminal's mode before
    bool hidden_ = false;
};
