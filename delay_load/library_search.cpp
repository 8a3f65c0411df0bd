/*
 * Holds the process-wide folders that the delay-load search reads: one preferred folder, replaced
 * on each set, and a list that grows in search order, duplicates included. Access is not
 * synchronised, so set them up before the first bind.
 */
#include "delay_load/library_search.h"

#include <cstring>

namespace {
char preferredFolder[MAX_PATH] = {};
std::vector<std::string> searchFolders;
} // namespace

const char* GetDelayLoadDirectory() {
    return preferredFolder;
}

const std::vector<std::string>& GetDelayLoadSearchDirectories() {
    return searchFolders;
}

void SetDelayLoadDirectoryFromModule(HMODULE module) {
    if (GetModuleFileNameA(module, preferredFolder, MAX_PATH) == 0) {
        preferredFolder[0] = 0;
        return;
    }
    // A path cut off at the buffer's size may come back without a terminator, which strrchr needs.
    preferredFolder[MAX_PATH - 1] = 0;
    if (char* slash = std::strrchr(preferredFolder, '\\'))
        *slash = 0;
}

void AddDelayLoadSearchDirectory(const std::string& folder) {
    searchFolders.push_back(folder);
}
