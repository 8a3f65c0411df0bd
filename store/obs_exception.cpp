/*
 * Builds the exception for a failed store call from its name, its HRESULT and the thread's COM
 * error object. That object is fetched only after the interface has confirmed its support, because
 * fetching removes it from the thread.
 */
#include "store/obs_exception.h"

#include <atlbase.h>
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

// The BSTR's own length is used, so embedded null characters survive; a null BSTR gives an empty
// text.
std::wstring Copy(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

CobsException::CobsException(const char* operation, IUnknown* pInterface, const IID& interfaceId, HRESULT hr)
    : std::runtime_error(operation), m_hr(hr) {
    TakeErrorInfo(pInterface, interfaceId);
}

void CobsException::TakeErrorInfo(IUnknown* pInterface, const IID& interfaceId) {
    CComQIPtr<ISupportErrorInfo> support(pInterface);
    if (!support)
        return;
    HRESULT supported = support->InterfaceSupportsErrorInfo(interfaceId);
    if (FAILED(supported) || supported == S_FALSE)
        return;
    CComPtr<IErrorInfo> error;
    HRESULT taken = GetErrorInfo(0, &error);
    if (FAILED(taken) || taken == S_FALSE || !error)
        return;
    ErrorTexts texts;
    // The chain stops at the first getter that fails. The texts are then dropped together, but the
    // GUID and help context go straight into the members and keep what was read before: if
    // GetSource fails, both stay set.
    bool complete =
        SUCCEEDED(error->GetDescription(&texts.description)) && SUCCEEDED(error->GetGUID(&m_errorGuid)) &&
        SUCCEEDED(error->GetHelpContext(&m_helpContext)) && SUCCEEDED(error->GetHelpFile(&texts.helpFile)) &&
        SUCCEEDED(error->GetSource(&texts.source));
    if (complete) {
        m_description = Copy(texts.description);
        m_helpFile = Copy(texts.helpFile);
        m_source = Copy(texts.source);
    }
}
