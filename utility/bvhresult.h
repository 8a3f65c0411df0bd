// Failed COM results as exceptions: the failure code is thrown as a CHResultError.
#pragma once

#include "utility/hresult_error.h"

#include <windows.h>

class CbvHResult;

// Stores hr in the holder; throws it when it is a failure code.
void bvCheckHResult(CbvHResult& holder, HRESULT hr);

// Holds the last result; assigning a failure code throws it.
class CbvHResult {
public:
    CbvHResult() { bvCheckHResult(*this, S_OK); }
    CbvHResult& operator=(HRESULT hr) {
        bvCheckHResult(*this, hr);
        return *this;
    }
    operator HRESULT() const { return m_hr; }

private:
    friend void bvCheckHResult(CbvHResult& holder, HRESULT hr);
    HRESULT m_hr;
};

inline void bvCheckHResult(CbvHResult& holder, HRESULT hr) {
    holder.m_hr = hr;
    if (FAILED(hr))
        throw CHResultError(hr);
}
