// A failed COM call raised as an exception: it carries the call's HRESULT to the method that Ombrio
// called, which answers it.
#pragma once

#include <windows.h>

#include <exception>

class CHResultError : public std::exception {
public:
    explicit CHResultError(HRESULT hr) : m_hr(hr) {}

    HRESULT GetHResult() const { return m_hr; }
    const char* what() const noexcept override { return "COM call failed"; }

private:
    HRESULT m_hr;
};
