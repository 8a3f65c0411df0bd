// The one way the streams are made: a new ATL object of the class, held by its first reference.
#pragma once

#include "utility/bvhresult.h"

#include <atlcom.h>

// Throws the HRESULT (a CHResultError) when the object cannot be made.
template <class T> CComPtr<T> bvNewStreamObject() {
    CComObject<T>* object = nullptr;
    CbvHResult hr;
    hr = CComObject<T>::CreateInstance(&object);
    return CComPtr<T>(object);
}
