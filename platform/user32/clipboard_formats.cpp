// Clipboard formats registered by name: one process-wide table, so that every caller of a name gets
// the same id.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;

// The lower-case key under which a name is stored and sought. The lambda takes unsigned char
// because std::tolower is undefined for negative values.
std::string Folded(LPCSTR name) {
    std::string folded = name;
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

struct FormatTable {
    std::mutex lock;
    // Entries are only appended: removing or reordering one would change ids already handed out.
    std::vector<std::string> names; // by id - kFirstRegisteredFormat
};

FormatTable& Formats() {
    static FormatTable table;
    return table;
}

} // namespace

extern "C" UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat) {
    if (!lpszFormat || !*lpszFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string name = Folded(lpszFormat);
    FormatTable& table = Formats();
    // Held from the search to the push_back, so that two threads with the same new name cannot
    // both add it.
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = std::find(table.names.begin(), table.names.end(), name);
    const UINT index = static_cast<UINT>(found - table.names.begin());
    if (found == table.names.end()) {
        // Index 0x3FFF gives 0xFFFF, the last id; 0x4000 would give 0x10000 and is refused. Names
        // already in a full table still get their id.
        if (kFirstRegisteredFormat + index > kLastRegisteredFormat) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        table.names.push_back(name);
    }
    return kFirstRegisteredFormat + index;
}
