// Hidden typing on a POSIX terminal: its echo is turned off.
#include "hidden_typing.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

// Clears the terminal's ECHO flag for the object's lifetime; the destructor puts the saved local
// flags back only if that succeeded.
HiddenTyping::HiddenTyping(std::istream& in) {
    termios mode{};
    if (&in != &std::cin || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &mode) != 0)
        return;
    saved_ = mode.c_lflag;
    mode.c_lflag &= static_cast<tcflag_t>(~ECHO);
    // TCSAFLUSH also discards input typed but not yet read.
    hidden_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode) == 0;
}

HiddenTyping::~HiddenTyping() {
    termios mode{};
    if (!hidden_ || tcgetattr(STDIN_FILENO, &mode) != 0)
        return;
    mode.c_lflag = static_cast<tcflag_t>(saved_);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
}
