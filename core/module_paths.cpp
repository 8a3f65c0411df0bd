/*
 * Works out folders by cutting a path after its last backslash, so a folder is either empty or
 * ready to have a file name appended.
 */
#include "core/module_paths.h"

#include "core/help_topics.h"

#include <atlbase.h>

std::string GetModuleDirectory(HMODULE module) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    std::string text = path;
    size_t slash = text.rfind('\\');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

std::string GetOwnModuleDirectory() {
    return GetModuleDirectory(_Module.GetModuleInstance());
}

void StripLastPathComponent(std::string& path) {
    size_t slash = path.rfind('\\');
    // A trailing backslash is skipped first: in "C:\a\b\" the search resumes before index 6, finds
    // index 4 and keeps five characters. At index 0, slash - 1 would wrap round and find the same
    // backslash again.
    if (slash != std::string::npos && slash + 1 == path.size())
        slash = slash == 0 ? std::string::npos : path.rfind('\\', slash - 1);
    path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The module's file stays where it is while it is loaded, so its help file is found once.
const std::string& GetModuleHelpFile() {
    static const std::string helpFile = [] {
        std::string folder = GetOwnModuleDirectory();
        StripLastPathComponent(folder);
        return folder + kHelpFile;
    }();
    return helpFile;
}
