/*
 * Puts each fuzz input in a file on disk and stops the process when the code reading it breaks a
 * rule. One folder tree per process, made on first use, holds an input folder and a temporary
 * folder that TMPDIR names. An InputFile writes its bytes on construction; its destructor lists
 * both folders and reads the file back, so the reader has to finish within its lifetime, and only
 * one InputFile can exist at a time. A failed check aborts, which skips the cleanup, so a later
 * process sweeps up the folders left behind.
 */
#include "fuzz_input.h"

#include <oleauto.h>
#include <standin/kernel32.h>
#include <standin/whole_files.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

namespace {

namespace fs = std::filesystem;

// Where the folders are made: in memory where the system offers it, as the readers sync the files
// they write, which on a disk costs more than the rest of a run.
fs::path FolderBase() {
    std::error_code error;
    // The folder may exist and still not be writable, so both are checked.
    if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const fs::path temporary = fs::temp_directory_path(error);
    return error ? fs::path("/tmp") : temporary;
}

constexpr char kFolderPrefix[] = "axivane-fuzz-";

// Removes the folders of fuzz processes that ended without removing theirs (a finding stops the
// process at once).
void RemoveFoldersOfEndedProcesses(const fs::path& base) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kFolderPrefix, 0) != 0)
            continue;
        // The prefix's size counts its terminating zero, hence the -1: "axivane-fuzz-123" is read
        // from index 13 and gives 123. A name without digits there gives 0, which the next test
        // rejects, as kill takes 0 and negative numbers as process groups.
        const long pid = std::strtol(name.c_str() + sizeof kFolderPrefix - 1, nullptr, 10);
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; a live process of another user gives EPERM and keeps its folder.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

// The process's folders: the input's, and the temporary folder the readers are given. Both are
// removed when the process ends.
struct Folders {
    fs::path input;
    fs::path temporary;
    Folders() {
        std::error_code error;
        const fs::path base = FolderBase();
        RemoveFoldersOfEndedProcesses(base);
        const fs::path root = base / (kFolderPrefix + std::to_string(getpid()));
        input = root / "input";
        temporary = root / "temporary";
        // An earlier process with the same number may have left this folder, and the sweep above
        // skips it because that number is now alive.
        fs::remove_all(root, error);
        fs::create_directories(input);
        fs::create_directories(temporary);
        // This comes after FolderBase, which may itself consult TMPDIR. Code that looks up the
        // temporary folder before the first use of these folders does not see the change.
        setenv("TMPDIR", temporary.c_str(), 1);
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(input.parent_path(), ignored);
    }
    static Folders& TheFolders();
};

Folders& Folders::TheFolders() {
    static Folders folders;
    return folders;
}

// The names in the folder, each followed by a space.
std::string Listing(const fs::path& folder) {
    // The trailing space lets a caller compare the whole listing with one name: "a.xml " is that
    // file alone, and an empty text is an empty folder.
    std::string listing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        listing += entry.path().filename().string() + " ";
    return listing;
}

} // namespace

InputFile::InputFile(const uint8_t* data, size_t size, const std::string& name)
    : bytes_(reinterpret_cast<const char*>(data), size),
      path_((Folders::TheFolders().input / name).string()) {
    // A second InputFile made while the first still exists stops here, as the first one's file is
    // in the folder.
    Require(Listing(Folders::TheFolders().input).empty() && Listing(Folders::TheFolders().temporary).empty(),
            "the input folders are not empty before the input is read");
    std::ofstream file(path_, std::ios::binary);
    file.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    Require(file.good(), "the input cannot be written to " + path_);
}

InputFile::~InputFile() {
    const Folders& folders = Folders::TheFolders();
    const std::string beside = Listing(folders.input);
    const std::string temporary = Listing(folders.temporary);
    std::string now;
    const bool readable = standin::ReadWholeFile(path_, bytes_.size() + 1, now).Ok();
    // Equality catches both an added file and a removed or renamed input.
    Require(beside == fs::path(path_).filename().string() + " ",
            "the reader wrote beside its input; the input's folder holds: " + beside);
    Require(temporary.empty(), "the reader left files in the temporary folder: " + temporary);
    Require(readable && now == bytes_, "the reader changed its input");
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::string InputFile::WindowsPath() const {
    return standin::ToWindowsPath(path_);
}

// The file lies beside the two checked folders, so their listings do not show it. It is removed
// with them when the process exits normally.
std::string OwnFile(const std::string& name) {
    return (Folders::TheFolders().input.parent_path() / name).string();
}

// Without a zero byte, find returns npos and substr keeps the whole text.
std::string ArgumentText(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    return text.substr(0, text.find('\0'));
}

void Require(bool condition, const std::string& what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

// GetErrorInfo hands the object over and clears it for the thread, so a second call returns an
// empty text. The description belongs to the caller and may be null, which both the loop and
// SysFreeString accept.
std::string TakeErrorDescription() {
    IErrorInfo* error = nullptr;
    if (GetErrorInfo(0, &error) != S_OK || !error)
        return {};
    BSTR description = nullptr;
    error->GetDescription(&description);
    error->Release();
    std::string text;
    for (const wchar_t* c = description; c && *c; ++c)
        text += static_cast<char>(*c < 128 ? *c : '?');
    SysFreeString(description);
    return text;
}

} // namespace fuzzing
