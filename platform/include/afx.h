// MFC's base header: the string class.
#pragma once

#include <windows.h>

#include <string>

// MFC's string over the ANSI code page: a value with its own copy of the text.
class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}

    CString& operator=(LPCSTR text) {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(LPCSTR text) {
        m_text += text ? text : "";
        return *this;
    }

    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }

    friend CString operator+(const CString& left, LPCSTR right) {
        CString joined(left);
        return joined += right;
    }
    friend bool operator==(const CString& left, LPCSTR right) { return left.m_text == (right ? right : ""); }
    friend bool operator==(const CString& left, const CString& right) { return left.m_text == right.m_text; }

private:
    std::string m_text;
};
