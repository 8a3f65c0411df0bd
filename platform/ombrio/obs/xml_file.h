// The store's XML files: settings files (exported object sets) and the files of file-backed
// configurations. A file names its data components first, the settings component in the form
//   <component id="A1491D3D-D772-4226-9A6D-B5461D4A8DA3" min="10"/>
// within its first bytes, then holds one element per object with one child per attribute.
#pragma once

#include "attribute_list.h"
#include "catalogue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace obs {

struct FileObject {
    GUID id;
    GUID cls;
    AttributeList attributes;
};

struct FileContents {
    std::vector<Component> components; // in the order written; the settings component first
    StoreVector<FileObject> objects;
};

// Files larger than this are refused unread, as is anything but a regular file.
constexpr size_t kLargestFile = 64u << 20;

// The text of a store file, written object by object: kept whole, or handed to a sink in pieces of
// some tens of kilobytes as it is made.
class ObjectFileWriter {
public:
    // Takes the next piece of the text.
    using Sink = std::function<void(std::string_view)>;

    explicit ObjectFileWriter(const std::vector<Component>& components, Sink sink = nullptr);
    // An object with its attributes in order; a reference for which `kept` answers false is written
    // as none, and left out of a list.
    void Add(const GUID& id, const GUID& cls, const AttributeList& attributes,
             const std::function<bool(const GUID&)>& kept);
    // The whole text, or with a sink what is left of it handed over (and nothing answered); the writer
    // is done.
    std::string Finish();

private:
    void Value(ULONG attribute, ValueType type, const obs::Value& value,
               const std::function<bool(const GUID&)>& kept);

    std::string text_;
    Sink sink_;
    bool empty_ = true; // the root holds no element yet
};

// Writes the text of the objects that `write` adds to a writer of the components atomically: a
// temporary file beside it, written as the text is made, then a rename over it. The file keeps its
// mode, and a symbolic link stays in place while the file it names is replaced.
HRESULT WriteObjectFile(const std::string& posixPath, const std::vector<Component>& components,
                        const std::function<void(ObjectFileWriter&)>& write, std::wstring& message);

// Reads and checks the whole file: well-formed, every class in the catalogue, every value of the type
// its id names, every reference naming an object of the file, no object twice.
HRESULT ReadObjectFile(const std::string& posixPath, const Catalogue& catalogue, FileContents& contents,
                       std::wstring& message);
// The same for the text of a store file held in memory, of any size; `shown` names it in messages.
HRESULT ReadObjectText(std::string_view text, const std::wstring& shown, const Catalogue& catalogue,
                       FileContents& contents, std::wstring& message);

} // namespace obs
