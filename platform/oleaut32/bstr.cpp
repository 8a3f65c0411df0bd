// BSTRs: a 4-byte byte-length prefix, the characters and a terminating null, with a live count.
#include <standin/com.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Allocates each BSTR as one heap block and hands out a pointer just past its length prefix. The
// allocating functions end in AllocateBytes, which adds to the live count, and SysFreeString steps
// back to the prefix to free the block and takes one off.
std::atomic<long> liveStrings{0};

UINT32* Header(BSTR text) {
    return reinterpret_cast<UINT32*>(text) - 1;
}

BSTR AllocateBytes(const void* source, UINT bytes) {
    auto header = static_cast<UINT32*>(std::malloc(sizeof(UINT32) + bytes + sizeof(OLECHAR)));
    if (!header)
        return nullptr;
    *header = bytes;
    auto text = reinterpret_cast<BSTR>(header + 1);
    // Without a source the text is zeroed, so a caller can reserve a string and fill it later.
    if (source)
        std::memcpy(text, source, bytes);
    else
        std::memset(text, 0, bytes);
    // Written as bytes, because an odd length puts the terminator at an unaligned address.
    std::memset(reinterpret_cast<char*>(text) + bytes, 0, sizeof(OLECHAR));
    ++liveStrings;
    return text;
}

} // namespace

long standin::LiveBStrings() {
    return liveStrings;
}

extern "C" BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
    return AllocateBytes(strIn, ui * static_cast<UINT>(sizeof(OLECHAR)));
}

extern "C" BSTR WINAPI SysAllocString(const OLECHAR* psz) {
    return psz ? SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz))) : nullptr;
}

extern "C" BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len) {
    return AllocateBytes(psz, len);
}

extern "C" void WINAPI SysFreeString(BSTR bstrString) {
    if (!bstrString)
        return;
    --liveStrings;
    std::free(Header(bstrString));
}

extern "C" UINT WINAPI SysStringByteLen(BSTR bstr) {
    return bstr ? *Header(bstr) : 0;
}

extern "C" UINT WINAPI SysStringLen(BSTR pbstr) {
    // The division drops an odd last byte: 3 bytes count as 1 character of two bytes.
    return pbstr ? *Header(pbstr) / static_cast<UINT>(sizeof(OLECHAR)) : 0;
}

extern "C" INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
    if (!pbstr)
        return FALSE;
    // The copy is made before the old string is freed, so psz may point into it and a failure
    // leaves it in place. A null psz stores null and succeeds.
    BSTR replacement = SysAllocString(psz);
    if (psz && !replacement)
        return FALSE;
    SysFreeString(*pbstr);
    *pbstr = replacement;
    return TRUE;
}
