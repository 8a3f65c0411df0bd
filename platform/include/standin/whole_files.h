// Whole files that the stand-in's libraries and the host read or replace at once (POSIX paths).
//
// Reading takes regular files only, of at most a given size: a directory, a FIFO or a device (which
// could block or never end) and a larger file are refused unread. Replacing writes a temporary file
// beside the file and renames it over the file only once all was written: the file keeps its
// permission bits, and a symbolic link stays in place while the file it names is replaced. A file that
// a program holds open without sharing it for replacement (standin/held_file.h) is not replaced: the
// status is InUse and the thread's last error ERROR_SHARING_VIOLATION.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace standin {

enum class FileStatus { Done, Missing, Denied, InUse, NotRegular, TooLarge, DiskFull, Failed };

struct FileResult {
    FileStatus status = FileStatus::Done;
    // What went wrong, to follow the file's name: "is not a regular file", "is larger than 64 MiB",
    // "cannot be opened: Permission denied", "cannot be written: it is open and not shared for writing".
    std::string reason;
    bool Ok() const { return status == FileStatus::Done; }
};

FileResult ReadWholeFile(const std::string& posixPath, size_t largest, std::string& bytes);
FileResult ReplaceWholeFile(const std::string& posixPath, const std::string& bytes);

// The bytes of a replacement as they are made: appended in turn, and bytes appended before written
// over (a length that is known only at the end). Each answers false once a write failed.
class ReplacementBytes {
public:
    virtual bool Append(std::string_view bytes) = 0;
    virtual bool Overwrite(size_t offset, std::string_view bytes) = 0;

protected:
    ~ReplacementBytes() = default;
};

// The same replacement, its bytes written by `write` while it makes them, so that they need not be
// held whole; `write` answers false when a write failed, and the file then stays as it was.
FileResult ReplaceWholeFile(const std::string& posixPath,
                            const std::function<bool(ReplacementBytes&)>& write);

// "64 MiB" for whole mebibytes, else "1000 bytes".
std::string SizeText(size_t bytes);

} // namespace standin
