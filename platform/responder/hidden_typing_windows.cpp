// Hidden typing on a Windows console: its echo of the input is turned off.
#include "hidden_typing.h"

#include <windows.h>

#include <iostream>

HiddenTyping::HiddenTyping(std::istream& in) {
    DWORD mode = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (&in != &std::cin || !GetConsoleMode(input, &mode))
        return;
    saved_ = mode;
    hidden_ = SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != FALSE;
}

HiddenTyping::~HiddenTyping() {
    if (hidden_)
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(saved_));
}
