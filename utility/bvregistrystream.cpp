/*
 * Loads a registry value into the inherited memory storage and writes it back on destruction. Load
 * keeps the key and value names that Save uses later, and the flag set by Write decides whether
 * Save runs.
 */
#include "utility/bvregistrystream.h"

#include "utility/bvstreamobject.h"

#include <cstdlib>

namespace {
constexpr const char* keyPrefix = "Software\\Brevantis\\";
}

CbvRegistryStream* bvCreateRegistryStream(const std::string& keyName, const std::string& valueName) {
    CComPtr<CbvRegistryStream> stream = bvNewStreamObject<CbvRegistryStream>();
    stream->Load(keyName, valueName);
    return stream.Detach();
}

CbvRegistryStream::~CbvRegistryStream() {
    // Saving belongs here because the base class, which holds the storage, is destroyed after this
    // body.
    if (m_bWritten)
        Save();
}

STDMETHODIMP CbvRegistryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    // Set before the write is tried, so a failed or empty write also leads to a save.
    m_bWritten = true;
    return CbvMemoryStream::Write(pv, cb, pcbWritten);
}

// The block is attached with the size the registry gave, not its usable size: the heap may round a
// block up, and those bytes are no part of the value.
void CbvRegistryStream::Load(const std::string& keyName, const std::string& valueName) {
    m_strKeyName = keyName;
    m_strValueName = valueName;
    HKEY hKey = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, KeyPath().c_str(), &hKey) != ERROR_SUCCESS)
        return;
    DWORD type = REG_NONE;
    DWORD size = 0;
    void* block = nullptr;
    // An empty value still gets one byte, so that a null block means failure or another type.
    if (RegQueryValueExA(hKey, m_strValueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_BINARY)
        block = std::malloc(size ? size : 1);
    if (block && RegQueryValueExA(hKey, m_strValueName.c_str(), nullptr, &type, static_cast<BYTE*>(block),
                                  &size) == ERROR_SUCCESS) {
        AttachBuffer(block, size);
        // The stream owns the block now; clearing the pointer turns the free below into a no-op.
        block = nullptr;
    }
    RegCloseKey(hKey);
    std::free(block);
}

void CbvRegistryStream::Save() {
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(hKey, m_strValueName.c_str(), 0, REG_BINARY, Start(), Offset());
    RegCloseKey(hKey);
}

std::string CbvRegistryStream::KeyPath() const {
    return keyPrefix + m_strKeyName;
}
