// The Windows body of module handles for chosen paths: a module already at the path is mapped as it
// is; otherwise the program's file is copied there (with the folders it needs) and mapped, then moved
// aside into a folder of this process and the folders made for it removed, so that the test may
// remove or fill the chosen folder while the system still answers the path for the handle and finds
// the program's resources in it. A module is mapped without binding its references or running its
// entry point. The copies moved aside are removed when the program ends.
#include <windows.h>

#include <standin/kernel32.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using LoadLibraryExFunction = HMODULE(WINAPI*)(LPCSTR, HANDLE, DWORD);

// Through the system's own entry, so that no mapping is one of the program's load attempts.
HMODULE Map(const std::string& path) {
    static const auto load = reinterpret_cast<LoadLibraryExFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryExA")));
    return load(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
}

std::string ProgramFile() {
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(program, length) : std::string();
}

// The folders of the path that do not exist yet, made from the outermost in.
std::vector<std::string> MakeFoldersOf(const std::string& path) {
    std::vector<std::string> made;
    for (size_t separator = path.find('\\', 3); separator != std::string::npos;
         separator = path.find('\\', separator + 1)) {
        const std::string folder = path.substr(0, separator);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            made.push_back(folder);
    }
    return made;
}

void RemoveFolders(const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder)
        RemoveDirectoryA(folder->c_str());
}

class ChosenModules {
public:
    ~ChosenModules() {
        for (const auto& [path, module] : modules_)
            FreeLibrary(module);
        for (const std::string& copy : copies_)
            DeleteFileA(copy.c_str());
        RemoveDirectoryA(AsideFolder().c_str());
    }

    HMODULE For(const std::string& path) {
        std::lock_guard guard(lock_);
        if (auto found = modules_.find(path); found != modules_.end())
            return found->second;
        HMODULE module =
            GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? Map(path) : MapCopy(path);
        if (module)
            modules_.emplace(path, module);
        return module;
    }

private:
    HMODULE MapCopy(const std::string& path) {
        const std::vector<std::string> made = MakeFoldersOf(path);
        const std::string program = ProgramFile();
        HMODULE module =
            !program.empty() && CopyFileA(program.c_str(), path.c_str(), TRUE) ? Map(path) : nullptr;
        if (!module) {
            DeleteFileA(path.c_str());
        } else {
            const std::string aside = AsideFolder() + "\\" + std::to_string(copies_.size()) + ".copy";
            CreateDirectoryA(AsideFolder().c_str(), nullptr);
            copies_.push_back(MoveFileExA(path.c_str(), aside.c_str(), 0) ? aside : path);
        }
        RemoveFolders(made);
        return module;
    }

    static std::string AsideFolder() {
        char temporary[MAX_PATH];
        const DWORD length = GetTempPathA(MAX_PATH, temporary);
        return std::string(temporary, length < MAX_PATH ? length : 0) + "chosen-modules-" +
               std::to_string(GetCurrentProcessId());
    }

    std::mutex lock_;
    std::map<std::string, HMODULE> modules_;
    // Where each copy lies: moved aside, or at its path when it could not be moved.
    std::vector<std::string> copies_;
};

} // namespace

namespace standin {

HMODULE ModuleHandleForPath(const std::string& windowsPath) {
    static ChosenModules modules;
    return modules.For(windowsPath);
}

} // namespace standin
