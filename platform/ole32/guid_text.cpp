// GUID creation and the braced text form of GUIDs.
#include <standin/com.h>

#include <cstdio>
#include <mutex>
#include <random>

namespace {

// Makes random GUIDs and converts GUIDs to and from their braced text. All new GUIDs draw from one
// generator under one lock, which SetGuidSeed can restart for a repeatable sequence. Parsing goes
// from CLSIDFromString through ParseBracedGuid to ParseHex, and writing goes through
// StringFromGUID2, which StringFromCLSID wraps with an allocation.
std::mutex generatorLock;
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

int HexValue(OLECHAR c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads exactly the given number of digits, most significant first: "4d" gives 4, then 4 * 16 + 13
// = 77. Eight digits, the most asked for here, fill 32 bits.
bool ParseHex(const OLECHAR* text, int digits, unsigned long& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        int digit = HexValue(text[i]);
        if (digit < 0)
            return false;
        value = (value << 4) | static_cast<unsigned long>(digit);
    }
    return true;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hexadecimal digits of either case.
bool ParseBracedGuid(LPCOLESTR text, GUID& guid) {
    if (!text || text[0] != L'{' || text[37] != L'}' || text[38] != 0)
        return false;
    // Offsets from here on skip the opening brace, so the dashes fall at 8, 13, 18 and 23.
    const OLECHAR* s = text + 1;
    if (s[8] != L'-' || s[13] != L'-' || s[18] != L'-' || s[23] != L'-')
        return false;
    unsigned long value;
    if (!ParseHex(s, 8, guid.Data1))
        return false;
    if (!ParseHex(s + 9, 4, value))
        return false;
    guid.Data2 = static_cast<unsigned short>(value);
    if (!ParseHex(s + 14, 4, value))
        return false;
    guid.Data3 = static_cast<unsigned short>(value);
    // The eight single bytes start here; 23 is missing from the run because the last dash stands
    // there.
    const int offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ParseHex(s + offsets[i], 2, value))
            return false;
        guid.Data4[i] = static_cast<unsigned char>(value);
    }
    return true;
}

} // namespace

void standin::SetGuidSeed(unsigned long seed) {
    std::lock_guard guard(generatorLock);
    Generator().seed(seed);
}

extern "C" HRESULT WINAPI CoCreateGuid(GUID* pguid) {
    if (!pguid)
        return E_INVALIDARG;
    // The lock is held for all eleven draws, so that threads do not share out one seeded sequence
    // within a GUID.
    std::lock_guard guard(generatorLock);
    auto& generator = Generator();
    pguid->Data1 = generator();
    pguid->Data2 = static_cast<unsigned short>(generator());
    // The top four bits become 4, the version of a random GUID: 0x0ABC becomes 0x4ABC.
    pguid->Data3 = static_cast<unsigned short>((generator() & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i)
        pguid->Data4[i] = static_cast<unsigned char>(generator());
    // The top two bits become binary 10, the standard variant: 0xFF becomes 0xBF.
    pguid->Data4[0] = static_cast<unsigned char>((pguid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

extern "C" HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (!pclsid)
        return E_INVALIDARG;
    if (!lpsz) {
        *pclsid = GUID_NULL;
        return S_OK;
    }
    // Parsing fills its target field by field and can fail halfway, so it works on a local and the
    // caller's GUID stays as it was on malformed braced text.
    GUID parsed{};
    if (*lpsz != L'{') {
        // Text without braces names a class (a ProgID); none is registered here.
        *pclsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    if (!ParseBracedGuid(lpsz, parsed))
        return CO_E_CLASSSTRING;
    *pclsid = parsed;
    return S_OK;
}

// Differs from CLSIDFromString only in the error code; text without a brace still sets the output
// to the null GUID.
extern "C" HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
    HRESULT hr = CLSIDFromString(lpsz, lpiid);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}

extern "C" int WINAPI StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax) {
    // The text takes 38 characters and a null; a smaller buffer gets nothing written and the
    // answer 0.
    if (!lpsz || cchMax < 39)
        return 0;
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    // Copying 39 characters carries the terminator along, and the returned count includes it.
    for (int i = 0; i < 39; ++i)
        lpsz[i] = static_cast<OLECHAR>(text[i]);
    return 39;
}

// On success the caller owns the text and frees it with CoTaskMemFree; on failure the output
// pointer is not written.
extern "C" HRESULT WINAPI StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    if (!lplpsz)
        return E_INVALIDARG;
    auto text = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
    if (!text)
        return E_OUTOFMEMORY;
    StringFromGUID2(rclsid, text, 39);
    *lplpsz = text;
    return S_OK;
}
