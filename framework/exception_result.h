// The HRESULT that a method Ombrio calls answers for an exception raised inside it, so that no
// exception leaves the module.
#pragma once

#include <windows.h>

// Call inside a catch block: a store failure answers its own HRESULT, a thrown CHResultError its HRESULT,
// a failed allocation E_OUTOFMEMORY, anything else E_FAIL.
HRESULT obCurrentExceptionResult();

// Runs `body` and answers its HRESULT, or the result of the exception it raises.
template <class Body> HRESULT obGuardedCall(Body body) {
    try {
        return body();
    } catch (...) {
        return obCurrentExceptionResult();
    }
}
