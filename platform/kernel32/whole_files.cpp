#include "kernel_objects.h"

#include <standin/whole_files.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace standin {

namespace {

// Symbolic links a path may pass through, as the system's own limit.
constexpr int kMostLinks = 40;
constexpr int kMostTemporaryNames = 100;

FileResult Failure(FileStatus status, std::string reason) {
    return {status, std::move(reason)};
}

FileResult InUse() {
    SetLastError(ERROR_SHARING_VIOLATION);
    return Failure(FileStatus::InUse, "cannot be written: it is open and not shared for writing");
}

FileResult SystemFailure(const char* what, int error) {
    const FileStatus status = error == ENOENT                      ? FileStatus::Missing
                              : error == EACCES || error == EPERM  ? FileStatus::Denied
                              : error == ENOSPC || error == EDQUOT ? FileStatus::DiskFull
                                                                   : FileStatus::Failed;
    return Failure(status, std::string(what) + ": " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, reporting whether the close succeeded.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string Name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once its symbolic links are followed; false with errno set past the limit.
bool FollowLinks(std::string& path) {
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size()) {
            errno = length < 0 ? errno : EIO;
            return false;
        }
        target.resize(static_cast<size_t>(length));
        path = target.front() == '/' ? target : Folder(path) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// A new file of a name of its own beside `path`; created with mode 0666 so that the user's umask
// decides the mode of a file that did not exist yet.
int CreateTemporary(const std::string& path, std::string& temporary) {
    static std::mt19937 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kMostTemporaryNames; ++attempt) {
        temporary = Folder(path) + "/." + Name(path) + ".";
        for (int i = 0; i < 6; ++i)
            temporary += kLetters[random() % (sizeof kLetters - 1)];
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, off_t offset = -1) {
    for (size_t done = 0; done < bytes.size();) {
        const size_t left = bytes.size() - done;
        const ssize_t n = offset < 0
                              ? ::write(fd, bytes.data() + done, left)
                              : ::pwrite(fd, bytes.data() + done, left, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes to the descriptor until one fails, and keeps that failure's error.
class DescriptorBytes final : public ReplacementBytes {
public:
    explicit DescriptorBytes(int fd) : fd_(fd) {}
    bool Append(std::string_view bytes) override { return error_ == 0 && Kept(WriteAll(fd_, bytes)); }
    bool Overwrite(size_t offset, std::string_view bytes) override {
        return error_ == 0 && Kept(WriteAll(fd_, bytes, static_cast<off_t>(offset)));
    }
    // The error of the write that failed; 0 while none did.
    int Error() const { return error_; }

private:
    bool Kept(bool done) {
        if (!done && error_ == 0)
            error_ = errno != 0 ? errno : EIO;
        return done;
    }

    int fd_;
    int error_ = 0;
};

// A string of `size` bytes for a file's contents. A large one takes whole huge pages where it can, so
// that the kernel backs it in a few faults rather than one for each page.
std::string RoomFor(size_t size) {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    std::string room;
    room.reserve(size);
    const auto start = (reinterpret_cast<uintptr_t>(room.data()) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(room.data()) + room.capacity()) & ~(kHugePage - 1);
    if (start < end)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    room.resize(size);
    return room;
}

} // namespace

FileResult ReadWholeFile(const std::string& posixPath, size_t largest, std::string& bytes) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    Descriptor file(::open(posixPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return SystemFailure("cannot be opened", errno);
    struct stat info;
    if (fstat(file.Get(), &info) != 0)
        return SystemFailure("cannot be read", errno);
    if (!S_ISREG(info.st_mode))
        return Failure(FileStatus::NotRegular, "is not a regular file");
    if (static_cast<uintmax_t>(info.st_size) > largest)
        return Failure(FileStatus::TooLarge, "is larger than " + SizeText(largest));
    // The bytes go straight into the string; a file that grew while it was read goes on in chunks, and
    // one byte more than the limit shows it too large.
    std::string read = RoomFor(static_cast<size_t>(info.st_size));
    size_t done = 0;
    char chunk[65536];
    for (;;) {
        const bool room = done < read.size();
        const ssize_t n = room ? ::read(file.Get(), read.data() + done, read.size() - done)
                               : ::read(file.Get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemFailure("cannot be read", errno);
        if (n == 0)
            break;
        if (!room) {
            if (done + static_cast<size_t>(n) > largest)
                return Failure(FileStatus::TooLarge, "is larger than " + SizeText(largest));
            read.append(chunk, static_cast<size_t>(n));
        }
        done += static_cast<size_t>(n);
    }
    read.resize(done);
    bytes = std::move(read);
    return {};
}

FileResult ReplaceWholeFile(const std::string& posixPath, const std::string& bytes) {
    return ReplaceWholeFile(posixPath, [&](ReplacementBytes& file) { return file.Append(bytes); });
}

FileResult ReplaceWholeFile(const std::string& posixPath,
                            const std::function<bool(ReplacementBytes&)>& write) {
    std::string target = posixPath;
    if (!FollowLinks(target))
        return SystemFailure("cannot be written", errno);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Failure(FileStatus::NotRegular, "is not a regular file");
    if (exists) {
        std::lock_guard guard(kernel::Lock());
        if (!kernel::SharingAllowsReplacing(existing))
            return InUse();
    }
    std::string temporary;
    Descriptor file(CreateTemporary(target, temporary));
    if (file.Get() < 0)
        return SystemFailure("cannot be written", errno);
    DescriptorBytes bytes(file.Get());
    bool written = false;
    try {
        written = write(bytes);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (!written && bytes.Error() != 0)
        errno = bytes.Error();
    written =
        written && (!exists || fchmod(file.Get(), existing.st_mode & 07777) == 0) && fsync(file.Get()) == 0;
    int error = errno;
    if (!file.Close() && written) {
        written = false;
        error = errno;
    }
    if (written) {
        // The file may have been opened while the temporary one was written.
        std::lock_guard guard(kernel::Lock());
        struct stat now;
        if (::stat(target.c_str(), &now) == 0 && !kernel::SharingAllowsReplacing(now)) {
            ::unlink(temporary.c_str());
            return InUse();
        }
        if (std::rename(temporary.c_str(), target.c_str()) == 0)
            return {};
    }
    if (written)
        error = errno;
    ::unlink(temporary.c_str());
    return SystemFailure("cannot be written", error);
}

} // namespace standin
