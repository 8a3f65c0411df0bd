// The store's XML files: settings files (exported object sets) and the files of file-backed
// configurations. A file names its data components first, the settings component in the form
//   <component id="A1491D3D-D772-4226-9A6D-B5461D4A8DA3" min="10"/>
// within its first bytes, then holds one element per object with one child per attribute.
#pragma once

#include "catalogue.h"

#include <string>
#include <vector>

namespace obs {

struct FileObject {
    GUID id;
    GUID cls;
    std::vector<std::pair<ULONG, Value>> attributes;
};

struct FileContents {
    std::vector<Component> components; // in the order written; the settings component first
    std::vector<FileObject> objects;
};

// Files larger than this are refused unread, as is anything but a regular file.
constexpr size_t kLargestFile = 64u << 20;

// Writes the file atomically: a temporary file beside it, then a rename over it. The file keeps its
// mode, and a symbolic link stays in place while the file it names is replaced.
HRESULT WriteObjectFile(const std::string& posixPath, const FileContents& contents, std::wstring& message);

// Reads and checks the whole file: well-formed, every class in the catalogue, every value of the type
// its id names, every reference naming an object of the file, no object twice.
HRESULT ReadObjectFile(const std::string& posixPath, const Catalogue& catalogue, FileContents& contents,
                       std::wstring& message);

} // namespace obs
