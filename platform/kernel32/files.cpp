// Files by Windows path over POSIX descriptors. A file handle is a kernel object of the handle table;
// the share modes of the open handles of one file are honoured, also by a replacement of the file; access is
// checked against the file's permission bits for every caller, the superuser included, as the platform's
// access lists bind administrators too.
#include "kernel_objects.h"

#include <standin/kernel32.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class File : public kernel::Object {
public:
    File(int descriptor, DWORD access, DWORD share, const struct stat& info)
        : descriptor(descriptor), access(access), share(share), device(info.st_dev), inode(info.st_ino) {}
    // Runs when the last reference goes, which may be that of a call still reading or writing
    // after the handle was closed.
    ~File() override { close(descriptor); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Device and inode identify the file whatever path led to it, so handles opened through links
    // or different spellings still meet in the share check.
    bool SameFile(const struct stat& info) const { return device == info.st_dev && inode == info.st_ino; }

    const int descriptor;
    const DWORD access;
    const DWORD share;

private:
    const dev_t device;
    const ino_t inode;
};

// The files open through any handle (under the kernel lock), for the share-mode check.
std::vector<std::weak_ptr<File>>& OpenFiles() {
    static std::vector<std::weak_ptr<File>> files;
    return files;
}

// The share bits an access needs of the other handles of the file.
DWORD ShareNeededFor(DWORD access) {
    return ((access & GENERIC_READ) ? FILE_SHARE_READ : 0) |
           ((access & GENERIC_WRITE) ? FILE_SHARE_WRITE : 0);
}

// Every open handle of the file, for a check of their share modes.
template <class Check> bool AllOpenHandles(const struct stat& info, Check check) {
    auto& files = OpenFiles();
    // Closed files leave expired entries behind; they are cleared here, so the list does not grow
    // with each file ever opened.
    std::erase_if(files, [](const std::weak_ptr<File>& file) { return file.expired(); });
    for (const std::weak_ptr<File>& weak : files) {
        std::shared_ptr<File> file = weak.lock();
        if (file && file->SameFile(info) && !check(*file))
            return false;
    }
    return true;
}

bool SharingAllows(const struct stat& info, DWORD access, DWORD share) {
    // The check runs both ways: each open handle must share what the new one wants to do, and the
    // new one must share what each open handle may already do. With a reader open that shares just
    // FILE_SHARE_READ, a request for GENERIC_WRITE is refused whatever it shares itself.
    const DWORD needed = ShareNeededFor(access);
    return AllOpenHandles(info, [&](const File& file) {
        const DWORD granted = ShareNeededFor(file.access);
        return (file.share & needed) == needed && (share & granted) == granted;
    });
}

// The permission bits that apply to the caller: the owner's, the group's or everyone else's.
bool PermissionsAllow(const struct stat& info, DWORD access) {
    mode_t read = S_IROTH, write = S_IWOTH;
    // One class alone decides, as in POSIX: an owner without the read bit is refused even when the
    // group or everyone else may read.
    if (info.st_uid == geteuid()) {
        read = S_IRUSR;
        write = S_IWUSR;
    } else if (info.st_gid == getegid()) {
        read = S_IRGRP;
        write = S_IWGRP;
    }
    return (!(access & GENERIC_READ) || (info.st_mode & read)) &&
           (!(access & GENERIC_WRITE) || (info.st_mode & write));
}

DWORD ErrorOf(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

// The POSIX path of a Windows path: a path on drive Z:, a path from the drive's root, or a path
// relative to the current directory. Empty for another drive.
std::string PosixPathOf(const std::string& path) {
    // A path with another drive letter yields the empty string, which CreateFileA reports as
    // ERROR_PATH_NOT_FOUND.
    if (path.size() >= 2 && path[1] == ':')
        return (path[0] == 'Z' || path[0] == 'z') ? standin::ToPosixPath(path) : std::string();
    if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
        return standin::ToPosixPath(path);
    char current[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    // A length of the buffer's size or more is the size needed and not a path, as the text did not
    // fit.
    if (length == 0 || length >= sizeof current)
        return std::string();
    return standin::ToPosixPath(std::string(current) + "\\" + path);
}

bool ValidDisposition(DWORD disposition, DWORD access) {
    switch (disposition) {
    case CREATE_NEW:
    case CREATE_ALWAYS:
    case OPEN_EXISTING:
    case OPEN_ALWAYS:
        return true;
    case TRUNCATE_EXISTING:
        return (access & GENERIC_WRITE) != 0;
    default:
        return false;
    }
}

int OpenFlags(DWORD access, DWORD disposition, bool exists) {
    const bool truncates = disposition == TRUNCATE_EXISTING || (disposition == CREATE_ALWAYS && exists);
    int flags = O_CLOEXEC | O_LARGEFILE;
    // CREATE_ALWAYS on an existing file truncates even when only reading was asked for, and
    // O_TRUNC needs a descriptor open for writing, so such a call gets O_RDWR. ReadFile and
    // WriteFile go by File::access, so the caller gains no right by it.
    if ((access & GENERIC_WRITE) || truncates)
        flags |= (access & GENERIC_READ) || !(access & GENERIC_WRITE) ? O_RDWR : O_WRONLY;
    else
        flags |= O_RDONLY;
    if (truncates)
        flags |= O_TRUNC;
    // O_EXCL makes the creation fail if the file appeared after the stat in CreateFileA.
    if (disposition == CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
        flags |= O_CREAT;
    return flags;
}

// A missing file in an existing folder, or a missing folder.
DWORD MissingError(const std::string& posix) {
    const size_t slash = posix.rfind('/');
    struct stat folder {};
    // For /name the slash is at 0 and the parent is the root itself, hence the one character kept;
    // a name without a slash lies in the current folder.
    const std::string parent = slash == std::string::npos ? "." : posix.substr(0, slash ? slash : 1);
    return stat(parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                         : ERROR_PATH_NOT_FOUND;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

std::shared_ptr<File> FileOf(HANDLE handle) {
    // The lock covers just the lookup. The shared_ptr returned keeps the descriptor open while the
    // caller works with it unlocked, even if another thread closes the handle.
    std::lock_guard guard(kernel::Lock());
    return kernel::FindAs<File>(handle);
}

} // namespace

bool kernel::SharingAllowsReplacing(const struct stat& file) {
    // Takes no lock itself; the caller must hold the kernel lock, which guards the list of open
    // files.
    return AllOpenHandles(file, [](const File& open) { return (open.share & FILE_SHARE_DELETE) != 0; });
}

extern "C" HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                     LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD, HANDLE) {
    if (!lpFileName || !*lpFileName || !ValidDisposition(dwCreationDisposition, dwDesiredAccess))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string posix = PosixPathOf(lpFileName);
    if (posix.empty())
        return Fail(ERROR_PATH_NOT_FOUND);

    // Held until the new file is in the list and the table, so that two calls cannot both pass the
    // share check before either is registered.
    std::lock_guard guard(kernel::Lock());
    struct stat info {};
    const bool exists = stat(posix.c_str(), &info) == 0;
    if (exists) {
        if (S_ISDIR(info.st_mode))
            return Fail(ERROR_ACCESS_DENIED);
        if (dwCreationDisposition == CREATE_NEW)
            return Fail(ERROR_FILE_EXISTS);
        if (!PermissionsAllow(info, dwDesiredAccess))
            return Fail(ERROR_ACCESS_DENIED);
        if (!SharingAllows(info, dwDesiredAccess, dwShareMode))
            return Fail(ERROR_SHARING_VIOLATION);
    } else if (errno != ENOENT) {
        return Fail(ErrorOf(errno));
    } else if (dwCreationDisposition == OPEN_EXISTING || dwCreationDisposition == TRUNCATE_EXISTING) {
        return Fail(MissingError(posix));
    }

    // Without waiting: opening a FIFO would wait for its other end.
    const int descriptor =
        open(posix.c_str(), OpenFlags(dwDesiredAccess, dwCreationDisposition, exists) | O_NONBLOCK, 0666);
    // ENXIO comes from opening a FIFO for writing only, without waiting, while nobody has it open
    // for reading.
    if (descriptor < 0)
        return Fail(errno == ENOENT  ? MissingError(posix)
                    : errno == ENXIO ? ERROR_ACCESS_DENIED
                                     : ErrorOf(errno));
    // O_NONBLOCK was for the opening alone; if it stayed, a read from an empty FIFO could fail
    // with EAGAIN instead of waiting.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Filled again from the descriptor: for a file just created, info holds no device or inode
    // yet.
    fstat(descriptor, &info);
    auto file = std::make_shared<File>(descriptor, dwDesiredAccess, dwShareMode, info);
    OpenFiles().push_back(file);
    HANDLE handle = kernel::Insert(file);
    const bool opensExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    // The last error is set on success too, and tells a caller of CREATE_ALWAYS or OPEN_ALWAYS
    // whether the file was there before.
    SetLastError(exists && opensExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

extern "C" BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                                LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
    // Set first, so that the refusals below report 0 bytes and not a stale count.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    std::shared_ptr<File> file = FileOf(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(file->access & GENERIC_READ)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    // One read may return less than asked for, so the loop goes on until the count is reached or
    // the file ends; an interrupted read is tried again.
    while (total < nNumberOfBytesToRead) {
        ssize_t n =
            read(file->descriptor, static_cast<char*>(lpBuffer) + total, nNumberOfBytesToRead - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(ErrorOf(errno));
            return FALSE;
        }
        if (n == 0)
            break; // the end of the file: success with fewer bytes
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = total;
    return TRUE;
}

extern "C" BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                                 LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    std::shared_ptr<File> file = FileOf(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(file->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    while (total < nNumberOfBytesToWrite) {
        ssize_t n = write(file->descriptor, static_cast<const char*>(lpBuffer) + total,
                          nNumberOfBytesToWrite - total);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, as the loop might otherwise not end. What was
        // written before is reported to the caller.
        if (n <= 0) {
            if (lpNumberOfBytesWritten)
                *lpNumberOfBytesWritten = total;
            SetLastError(n < 0 ? ErrorOf(errno) : ERROR_INVALID_FUNCTION);
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = total;
    return TRUE;
}

// Without a high part the position must fit in 32 bits; a negative position is refused.
extern "C" DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                       DWORD dwMoveMethod) {
    std::shared_ptr<File> file = FileOf(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // The low part goes through ULONG so that its sign does not spread over the high part: high -1
    // and low -16 join to 0xFFFFFFFFFFFFFFF0, which is -16. Without a high part the low one is a
    // signed distance.
    const off64_t distance =
        lpDistanceToMoveHigh ? static_cast<off64_t>((static_cast<ULONGLONG>(*lpDistanceToMoveHigh) << 32) |
                                                    static_cast<ULONG>(lDistanceToMove))
                             : static_cast<off64_t>(lDistanceToMove);
    off64_t base = 0;
    switch (dwMoveMethod) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = lseek64(file->descriptor, 0, SEEK_CUR);
        break;
    case FILE_END:
        base = lseek64(file->descriptor, 0, SEEK_END);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off64_t position = base + distance;
    if (base < 0 || position < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // 0xFFFFFFFF itself is excluded, because as a result it would read as
    // INVALID_SET_FILE_POINTER.
    if (!lpDistanceToMoveHigh && position > 0xFFFFFFFELL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    lseek64(file->descriptor, position, SEEK_SET);
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(position >> 32);
    // With a high part the low half may rightly be 0xFFFFFFFF, so a caller tells success from
    // failure by the last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position & 0xFFFFFFFF);
}

extern "C" BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
    std::shared_ptr<File> file = FileOf(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(file->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // EINVAL means that the descriptor's kind, such as a FIFO, cannot be synchronised; that counts
    // as flushed.
    return fsync(file->descriptor) == 0 || errno == EINVAL;
}
