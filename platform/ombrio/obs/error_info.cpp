#include "error_info.h"

namespace obs {

void SetStoreError(REFIID iid, const std::wstring& description) {
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create)))
        return;
    create->SetGUID(iid);
    create->SetSource(const_cast<LPOLESTR>(L"obs"));
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* error = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error)))) {
        SetErrorInfo(0, error);
        error->Release();
    }
    create->Release();
}

} // namespace obs
