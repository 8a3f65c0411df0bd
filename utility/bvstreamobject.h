// The one way the streams are made: a new ATL object of the class with one reference.
#pragma once

#include "utility/bvhresult.h"

#include <atlcom.h>

// Throws the HRESULT (a CHResultError) when the object cannot be made.
template <class T> T* bvNewStreamObject() {
    CComObject<T>* object = nullptr;
    CbvHResult hr;
    hr = CComObject<T>::CreateInstance(&object);
    object->AddRef();
    return object;
}
