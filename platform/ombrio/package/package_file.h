// The file of a package: its streams and the store's file of its objects in one container.
//
//   "OBPACKG1"                       8 bytes
//   stream count                     32-bit
//   per stream: name (16-byte GUID), length (32-bit), bytes
//   object file length (32-bit), the store file of the package's objects (empty: no objects)
//
// Numbers are little-endian; the file ends right after the object file.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrio {

using PackageStreams = std::vector<std::pair<GUID, std::vector<BYTE>>>;

struct PackageFileContents {
    PackageStreams streams;
    // The store file of the objects: `objectFile` from `objectFileStart` on. A file read keeps its
    // bytes whole here, so that its objects are neither copied nor moved.
    std::string objectFile;
    size_t objectFileStart = 0;
    std::string_view ObjectFile() const { return std::string_view(objectFile).substr(objectFileStart); }
};

std::string SerializePackageFile(const PackageFileContents& contents);
// The file up to its object file, which follows: the header, the streams and, in the last four bytes,
// the object file's length.
std::string PackageFileHead(const PackageStreams& streams, ULONG objectFileLength);
// The four bytes of an object file's length, as the head ends with them.
std::string PackageObjectFileLength(ULONG length);
// False for anything that is not a whole package file: another header, a length past the end,
// a stream named twice, bytes after the end, or more than a package holds; `reason` then says which
// ("it ends inside stream 2"). The object file keeps the bytes' own memory, where they lie.
bool ParsePackageFile(std::string bytes, PackageFileContents& contents, std::string& reason);

// The largest package file that is read; anything but a regular file is refused as well.
inline constexpr size_t kLargestPackageFile = 128u << 20;

} // namespace ombrio
