// A memory stream over a byte-array value of the current user's registry, under
// "Software\Brevantis\<key name>".
#pragma once

#include "utility/bvmemorystream.h"

#include <string>

class CbvRegistryStream;
// A registry stream loaded from the value (empty when it cannot be read), with one reference;
// throws the HRESULT (a CHResultError) when it cannot be made.
CbvRegistryStream* bvCreateRegistryStream(const std::string& keyName, const std::string& valueName);

// The value is written back when the stream is destroyed, and only when something was written to it:
// the bytes from the start up to the position, not to the end.
class CbvRegistryStream : public CbvMemoryStream {
public:
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    ~CbvRegistryStream() override;

    // Takes a REG_BINARY value as the stream's contents, the position at the start; any other
    // value, or none, leaves the stream empty. Nothing is reported.
    void Load(const std::string& keyName, const std::string& valueName);
    // Stores the bytes up to the position as a REG_BINARY value; failures are ignored.
    void Save();

private:
    std::string KeyPath() const;

    std::string m_strKeyName;
    std::string m_strValueName;
    bool m_bWritten = false;
};
