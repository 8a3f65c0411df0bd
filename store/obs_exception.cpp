#include "store/obs_exception.h"

#include <oleauto.h>

namespace {

// Frees the BSTRs obtained from an error object on every path.
struct ErrorTexts {
    BSTR description = nullptr;
    BSTR helpFile = nullptr;
    BSTR source = nullptr;
    ~ErrorTexts() {
        SysFreeString(description);
        SysFreeString(helpFile);
        SysFreeString(source);
    }
};

std::wstring Copy(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

CobsException::CobsException(const char* operation, IUnknown* pInterface, const IID& interfaceId, HRESULT hr)
    : std::runtime_error(operation), m_hr(hr) {
    TakeErrorInfo(pInterface, interfaceId);
}

void CobsException::TakeErrorInfo(IUnknown* pInterface, const IID& interfaceId) {
    if (!pInterface)
        return;
    ISupportErrorInfo* support = nullptr;
    if (FAILED(pInterface->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support))) ||
        !support)
        return;
    HRESULT supported = support->InterfaceSupportsErrorInfo(interfaceId);
    if (FAILED(supported) || supported == S_FALSE) {
        support->Release();
        return;
    }
    IErrorInfo* error = nullptr;
    HRESULT taken = GetErrorInfo(0, &error);
    if (FAILED(taken) || taken == S_FALSE || !error) {
        support->Release();
        return;
    }
    ErrorTexts texts;
    bool complete =
        SUCCEEDED(error->GetDescription(&texts.description)) && SUCCEEDED(error->GetGUID(&m_errorGuid)) &&
        SUCCEEDED(error->GetHelpContext(&m_helpContext)) && SUCCEEDED(error->GetHelpFile(&texts.helpFile)) &&
        SUCCEEDED(error->GetSource(&texts.source));
    if (complete) {
        m_description = Copy(texts.description);
        m_helpFile = Copy(texts.helpFile);
        m_source = Copy(texts.source);
    }
    error->Release();
    support->Release();
}
