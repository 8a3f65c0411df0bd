// The error every failing call into the configuration store raises.
#pragma once

#include <objbase.h>

#include <stdexcept>
#include <string>

class CobsException : public std::runtime_error {
public:
    // `operation` names the failed store operation ("IobsObject::GetU32"); what() answers exactly
    // that name. The error object of the calling thread is taken when the interface supports error
    // information for `interfaceId`, so the exception must be built right after the failing call.
    CobsException(const char* operation, IUnknown* pInterface, const IID& interfaceId, HRESULT hr);

    HRESULT GetHResult() const { return m_hr; }
    const std::wstring& GetDescription() const { return m_description; }
    const GUID& GetErrorGuid() const { return m_errorGuid; }
    DWORD GetHelpContext() const { return m_helpContext; }
    const std::wstring& GetHelpFile() const { return m_helpFile; }
    const std::wstring& GetSource() const { return m_source; }

private:
    void TakeErrorInfo(IUnknown* pInterface, const IID& interfaceId);

    HRESULT m_hr;
    std::wstring m_description;
    GUID m_errorGuid = GUID_NULL;
    DWORD m_helpContext = 0;
    std::wstring m_helpFile;
    std::wstring m_source;
};
