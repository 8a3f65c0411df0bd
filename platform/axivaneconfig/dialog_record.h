// What the library's dialogs record for the test interface: their operations, the settings dialogs
// whose callbacks can be raised, and the progress dialogs' state. One lock guards it all.
#pragma once

#include <standin/axivaneconfig.h>

#include <windows.h>

#include <string>

namespace axivaneconfig {

void RecordCall(const char* dialog, HWND window, const char* operation, const std::string& arguments = {});

// A dialog whose callback the test interface can raise.
class CallbackSource {
public:
    virtual HWND Window() const = 0;
    virtual std::optional<int> Raise(int argument, int code) = 0;

protected:
    CallbackSource();
    ~CallbackSource();
    CallbackSource(const CallbackSource&) = delete;
    CallbackSource& operator=(const CallbackSource&) = delete;
};

// A dialog whose progress the test interface can read.
class ProgressSource {
public:
    virtual HWND Window() const = 0;
    virtual standin::config::Progress Progress() const = 0;

protected:
    ProgressSource();
    ~ProgressSource();
    ProgressSource(const ProgressSource&) = delete;
    ProgressSource& operator=(const ProgressSource&) = delete;
};

} // namespace axivaneconfig
