// Code pages (the ANSI code page is UTF-8), string helpers and the locale.
#include <standin/kernel32.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <strings.h>

namespace {

// Atomic, because the locale functions read it without a lock.
std::atomic<LCID> userLocale{0x409};

// Decodes one UTF-8 sequence; malformed bytes decode as U+FFFD.
wchar_t DecodeUtf8(const unsigned char*& p, const unsigned char* end) {
    // Needs p < end. At least this byte is consumed, so a caller's loop moves on even over
    // malformed input.
    unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // A byte from 0x80 to 0xBF cannot start a sequence and gives -1; it is replaced by itself, one
    // U+FFFD for each such byte.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the lead byte's payload bits: 0x0F for two extra bytes. E2 82 AC starts as 2,
    // becomes 0x82, then 0x20AC.
    wchar_t value = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so E2 41 decodes as U+FFFD and then
        // as the letter A.
        if (p == end || (*p & 0xC0) != 0x80)
            return 0xFFFD;
        value = (value << 6) | (*p++ & 0x3F);
    }
    return value;
}

// Answers the number of bytes put in out, 1 to 4, with no terminator. U+00FC takes the two-byte
// form: 0xC0 | 3 is C3 and 0x80 | 0x3C is BC.
int EncodeUtf8(wchar_t w, char out[4]) {
    auto v = static_cast<unsigned long>(w);
    if (v < 0x80) {
        out[0] = static_cast<char>(v);
        return 1;
    }
    if (v < 0x800) {
        out[0] = static_cast<char>(0xC0 | (v >> 6));
        out[1] = static_cast<char>(0x80 | (v & 0x3F));
        return 2;
    }
    if (v < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (v >> 12));
        out[1] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (v & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (v >> 18));
    out[1] = static_cast<char>(0x80 | ((v >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (v & 0x3F));
    return 4;
}

// Where the run of ASCII bytes from p ends, found four bytes at a time while none has its top bit set.
const unsigned char* AsciiRunEnd(const unsigned char* p, const unsigned char* end) {
    for (uint32_t word; end - p >= 4; p += 4) {
        // Copied rather than read through a cast pointer, since p may have any alignment. The mask
        // tests the four bytes alike, so byte order does not matter.
        std::memcpy(&word, p, sizeof word);
        if (word & 0x80808080u)
            break;
    }
    // Finds the exact end inside the word that stopped the loop, and covers a tail of fewer than
    // four bytes.
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

void WidenAscii(const unsigned char* p, size_t count, wchar_t* out) {
    for (; count >= 4; count -= 4, p += 4, out += 4) {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = p[3];
    }
    for (size_t i = 0; i < count; ++i)
        out[i] = p[i];
}

// The three accepted code pages all convert as UTF-8; the callers refuse others with
// ERROR_INVALID_PARAMETER.
bool SupportedCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_UTF8;
}

} // namespace

namespace standin {
void SetUserLocale(LCID lcid) {
    userLocale = lcid;
}
} // namespace standin

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar) {
    if (!SupportedCodePage(CodePage) || !lpMultiByteStr || cchWideChar < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative length includes the terminator, which is then converted and counted too. With an
    // explicit length no terminator is added.
    size_t length = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    auto p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    const unsigned char* end = p + length;
    int written = 0;
    while (p < end) {
        if (*p >= 0x80) {
            const wchar_t w = DecodeUtf8(p, end);
            // A buffer size of 0 only counts, and the output pointer is not touched.
            if (cchWideChar) {
                if (written == cchWideChar) {
                    SetLastError(ERROR_INSUFFICIENT_BUFFER);
                    return 0;
                }
                lpWideCharStr[written] = w;
            }
            ++written;
            continue;
        }
        // A run of ASCII bytes is widened as it is.
        const unsigned char* run = AsciiRunEnd(p, end);
        const int count = static_cast<int>(run - p);
        if (cchWideChar) {
            // Writes what fits before failing: with five bytes in the run and room for three,
            // three are widened and the call then answers 0.
            const int fits = std::min(count, cchWideChar - written);
            WidenAscii(p, static_cast<size_t>(fits), lpWideCharStr + written);
            if (fits < count) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
        }
        written += count;
        p = run;
    }
    return written;
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR,
                                          LPBOOL lpUsedDefaultChar) {
    if (!SupportedCodePage(CodePage) || !lpWideCharStr || cbMultiByte < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The encoder has no default character to fall back on, so none is ever reported as used.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = FALSE;
    size_t length = cchWideChar < 0 ? std::wcslen(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    int written = 0;
    for (size_t i = 0; i < length; ++i) {
        char bytes[4];
        int n = EncodeUtf8(lpWideCharStr[i], bytes);
        if (cbMultiByte) {
            // A character is written whole or not at all: with two bytes left, a three-byte one
            // fails the call without a partial sequence.
            if (written + n > cbMultiByte) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            std::memcpy(lpMultiByteStr + written, bytes, static_cast<size_t>(n));
        }
        written += n;
    }
    return written;
}

extern "C" LCID WINAPI GetUserDefaultLCID() {
    return userLocale;
}
extern "C" LCID WINAPI GetSystemDefaultLCID() {
    return userLocale;
}
extern "C" LANGID WINAPI GetUserDefaultLangID() {
    // The load gives the macro a plain LCID, whose low 16 bits are the language.
    return LANGIDFROMLCID(userLocale.load());
}

extern "C" int WINAPI lstrlenA(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}
extern "C" int WINAPI lstrlenW(LPCWSTR s) {
    return s ? static_cast<int>(std::wcslen(s)) : 0;
}
extern "C" LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max) {
    // There is no room even for a terminator, so dst is left untouched.
    if (max <= 0)
        return dst;
    int i = 0;
    // One place is held back for the terminator: a max of 4 copies "hel" from "hello" and then
    // ends it.
    for (; i < max - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}
extern "C" int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    // Null compares as an empty string. Only the sign of strcasecmp carries meaning, so it is
    // reduced to -1, 0 or 1.
    int r = strcasecmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}
