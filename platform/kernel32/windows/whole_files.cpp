// Whole files through Win32: a file is read only when it is a file on a disk (not a folder, a pipe
// or a device) of at most the given size; a replacement is written to a temporary file beside the
// file, flushed, given the file's attributes, and moved over the file in one step. A read-only file
// is not replaced.
#include <windows.h>

#include <standin/whole_files.h>

#include <algorithm>
#include <random>
#include <utility>

namespace standin {

namespace {

constexpr int kMostTemporaryNames = 100;

FileResult Failure(FileStatus status, std::string reason) {
    return {status, std::move(reason)};
}

// The system's text of an error; the usual ones read as on the stand-in.
std::string ErrorText(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
        return "it is open and not shared for writing";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    }
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        error, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

FileResult SystemFailure(const char* what, DWORD error) {
    const FileStatus status =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileStatus::Missing
        : error == ERROR_ACCESS_DENIED                                 ? FileStatus::Denied
        : error == ERROR_SHARING_VIOLATION                             ? FileStatus::InUse
        : error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL  ? FileStatus::DiskFull
                                                                       : FileStatus::Failed;
    return Failure(status, std::string(what) + ": " + ErrorText(error));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (Valid())
            CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now, reporting whether the close succeeded.
    bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE; }

private:
    HANDLE handle_;
};

std::string::size_type LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

std::string Folder(const std::string& path) {
    const auto separator = LastSeparator(path);
    return separator == std::string::npos ? "." : path.substr(0, separator);
}

std::string Name(const std::string& path) {
    const auto separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A new file of a name of its own beside `path`.
HANDLE CreateTemporary(const std::string& path, std::string& temporary) {
    static std::mt19937 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kMostTemporaryNames; ++attempt) {
        temporary = Folder(path) + "\\." + Name(path) + ".";
        for (int i = 0; i < 6; ++i)
            temporary += kLetters[random() % (sizeof kLetters - 1)];
        HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool MoveTo(HANDLE file, LONGLONG offset, DWORD from) {
    LARGE_INTEGER to;
    to.QuadPart = offset;
    return SetFilePointerEx(file, to, nullptr, from) != FALSE;
}

// Writes to the file until one write fails, and keeps that failure's error.
class HandleBytes final : public ReplacementBytes {
public:
    explicit HandleBytes(HANDLE file) : file_(file) {}
    bool Append(std::string_view bytes) override { return error_ == 0 && Kept(WriteAll(file_, bytes)); }
    // Written in place; the next bytes are appended at the end again.
    bool Overwrite(size_t offset, std::string_view bytes) override {
        return error_ == 0 && Kept(MoveTo(file_, static_cast<LONGLONG>(offset), FILE_BEGIN) &&
                                   WriteAll(file_, bytes) && MoveTo(file_, 0, FILE_END));
    }
    // The error of the write that failed; 0 while none did.
    DWORD Error() const { return error_; }

private:
    bool Kept(bool done) {
        if (!done && error_ == 0) {
            const DWORD error = GetLastError();
            error_ = error != 0 ? error : ERROR_WRITE_FAULT;
        }
        return done;
    }

    HANDLE file_;
    DWORD error_ = 0;
};

// The file that a path names, through its links, as the system resolves them when it opens the file;
// the path itself when the file does not exist yet.
std::string FinalPath(const std::string& path) {
    Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return path;
    char final[MAX_PATH + 8] = {};
    const DWORD length = GetFinalPathNameByHandleA(file.Get(), final, sizeof final, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= sizeof final)
        return path;
    std::string resolved(final, length);
    return resolved.rfind("\\\\?\\", 0) == 0 ? resolved.substr(4) : resolved;
}

} // namespace

FileResult ReadWholeFile(const std::string& posixPath, size_t largest, std::string& bytes) {
    const DWORD attributes = GetFileAttributesA(posixPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure(FileStatus::NotRegular, "is not a regular file");
    Handle file(CreateFileA(posixPath.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return SystemFailure("cannot be opened", GetLastError());
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Failure(FileStatus::NotRegular, "is not a regular file");
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return SystemFailure("cannot be read", GetLastError());
    if (static_cast<ULONGLONG>(size.QuadPart) > largest)
        return Failure(FileStatus::TooLarge, "is larger than " + SizeText(largest));
    std::string read;
    read.reserve(static_cast<size_t>(size.QuadPart));
    // A file that grew while it was read shows as more than the limit.
    char chunk[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &n, nullptr))
            return SystemFailure("cannot be read", GetLastError());
        if (n == 0)
            break;
        if (read.size() + n > largest)
            return Failure(FileStatus::TooLarge, "is larger than " + SizeText(largest));
        read.append(chunk, n);
    }
    bytes = std::move(read);
    return {};
}

FileResult ReplaceWholeFile(const std::string& posixPath, const std::string& bytes) {
    return ReplaceWholeFile(posixPath, [&](ReplacementBytes& file) { return file.Append(bytes); });
}

FileResult ReplaceWholeFile(const std::string& posixPath,
                            const std::function<bool(ReplacementBytes&)>& write) {
    const std::string target = FinalPath(posixPath);
    const DWORD attributes = GetFileAttributesA(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failure(FileStatus::NotRegular, "is not a regular file");
    // The system refuses to replace a read-only file; so does the host, whatever the file system.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return SystemFailure("cannot be written", ERROR_ACCESS_DENIED);
    std::string temporary;
    Handle file(CreateTemporary(target, temporary));
    if (!file.Valid())
        return SystemFailure("cannot be written", GetLastError());
    HandleBytes bytes(file.Get());
    bool written = false;
    try {
        written = write(bytes);
    } catch (...) {
        file.Close();
        DeleteFileA(temporary.c_str());
        throw;
    }
    if (!written && bytes.Error() != 0)
        SetLastError(bytes.Error());
    written = written && FlushFileBuffers(file.Get());
    DWORD error = GetLastError();
    if (!file.Close() && written) {
        written = false;
        error = GetLastError();
    }
    if (written && exists && !SetFileAttributesA(temporary.c_str(), attributes)) {
        written = false;
        error = GetLastError();
    }
    if (written &&
        MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    if (written)
        error = GetLastError();
    DeleteFileA(temporary.c_str());
    return SystemFailure("cannot be written", error);
}

} // namespace standin
