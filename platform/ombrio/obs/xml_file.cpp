/*
 * Reads store files into FileContents and writes them by replacing the whole file, turning each
 * failure into an HRESULT and a sentence for the user. Reading tries the one-pass reader first and
 * falls back to a libxml2 tree, which Reader walks in two stages: the elements in file order, then
 * the references, since an object may refer to one that stands further down. The tree path
 * collects into a local FileContents and moves it out on success. For writing, the caller's
 * callback adds objects to an ObjectFileWriter whose sink appends each piece to the replacement
 * file.
 */
#include "xml_file.h"

#include "xml_fast_reader.h"
#include "xml_format.h"

#include <standin/kernel32.h>
#include <standin/store.h>
#include <standin/whole_files.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstring>
#include <memory>
#include <set>

namespace obs {

namespace {

using standin::store::kBadFile;
using standin::store::kFileTooLarge;
using standin::store::kInconsistent;

std::wstring W(const std::string& text) {
    // Text that does not convert becomes a question mark, so that a message can still be put
    // together.
    return Wide(text).value_or(L"?");
}

// A file's name in messages: the Windows path its user knows it by.
std::wstring Shown(const std::string& posixPath) {
    return W(standin::ToWindowsPath(posixPath));
}

// Frees the tree with all its nodes, so node pointers taken from a document must not be used after
// its unique_ptr is gone.
struct DocumentDeleter {
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};

// Changes the pointer type and nothing else; libxml2 expects the bytes to be UTF-8.
const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// The reason follows the path in one sentence, so it has to read as a predicate without a closing
// full stop, which is added here.
std::wstring FileMessage(const std::string& path, const standin::FileResult& result) {
    return L"The file " + Shown(path) + L" " + W(result.reason) + L".";
}

// Expects a failed result, as there is no branch for success. Statuses without a code of their own
// become access denied, while the message keeps the particular reason.
HRESULT WriteFailure(const std::string& path, const standin::FileResult& result, std::wstring& message) {
    message = FileMessage(path, result);
    return result.status == standin::FileStatus::DiskFull ? STG_E_MEDIUMFULL
           : result.status == standin::FileStatus::InUse  ? STG_E_SHAREVIOLATION
                                                          : STG_E_ACCESSDENIED;
}

// The counterpart of WriteFailure for reading. A file above the size limit gets the store's own
// code, so that callers can tell it from one they may not open.
HRESULT ReadFailure(const std::string& path, const standin::FileResult& result, std::wstring& message) {
    message = FileMessage(path, result);
    return result.status == standin::FileStatus::Missing    ? STG_E_FILENOTFOUND
           : result.status == standin::FileStatus::TooLarge ? kFileTooLarge
                                                            : STG_E_ACCESSDENIED;
}

// ---- Reading ----

std::string Text(xmlNodePtr node) {
    // libxml2 joins the text of all descendants into a new string that the caller has to release
    // with xmlFree. A null result reads as empty text.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// An absent attribute gives none and an empty one gives an empty string; ReadValue depends on the
// difference for `hex`.
std::optional<std::string> Property(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, X(name));
    if (!value)
        return std::nullopt;
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

// The type is tested first because libxml2 gives text and comment nodes names as well, which must
// not pass for element names.
bool Named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Serves one document: ids_ and fileOrder_ grow as objects are read and are not reset. Read
// therefore has to be given empty contents, so that fileOrder_[i] belongs to contents.objects[i].
class Reader {
public:
    Reader(const Catalogue& catalogue, const std::wstring& shown) : catalogue_(catalogue), path_(shown) {}

    HRESULT Read(xmlNodePtr root, FileContents& contents, std::wstring& message) {
        if (!root || !Named(root, "obsData"))
            return Bad(root, L"the document is not a store file", message);
        // Indentation and comments between the elements are skipped. Components and objects are
        // accepted in any order, and the first fault ends the reading.
        for (xmlNodePtr node = root->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            HRESULT hr = Named(node, "component") ? ReadComponent(node, contents, message)
                         : Named(node, "object")  ? ReadObject(node, contents, message)
                                                  : Bad(node, L"unknown element", message);
            if (FAILED(hr))
                return hr;
        }
        // Tested after the loop, so a root without children is refused here too.
        if (contents.components.empty())
            return Bad(root, L"the file names no data component", message);
        // Has to come last: once every object is in ids_, a reference to a later object can be
        // told from one to an object the file lacks.
        return CheckReferences(contents, message);
    }

private:
    HRESULT Bad(xmlNodePtr node, const std::wstring& what, std::wstring& message,
                HRESULT hr = kInconsistent) {
        message = L"The file " + path_ + L" cannot be read: " + what;
        if (node)
            message += L" (line " + std::to_wstring(xmlGetLineNo(node)) + L")";
        message += L".";
        return hr;
    }

    HRESULT ReadComponent(xmlNodePtr node, FileContents& contents, std::wstring& message) {
        auto id = Property(node, "id");
        auto version = Property(node, "min");
        // A component's id is written without braces, unlike the ids of objects, so they are put
        // back for ParseGuid.
        auto guid = id ? ParseGuid("{" + *id + "}") : std::nullopt;
        auto number = version ? ParseValue(ValueType::U32, *version) : std::nullopt;
        if (!guid || !number)
            return Bad(node, L"a data component without a valid id and version", message);
        contents.components.push_back({*guid, std::get<uint32_t>(*number)});
        return S_OK;
    }

    // The object joins contents after all its attributes have passed, but its id and its order
    // entry are recorded earlier. After a failure the reader's state no longer matches contents,
    // and the reader must not be used again.
    HRESULT ReadObject(xmlNodePtr node, FileContents& contents, std::wstring& message) {
        auto id = Property(node, "id");
        auto cls = Property(node, "class");
        auto objectId = id ? ParseGuid(*id) : std::nullopt;
        auto classId = cls ? ParseGuid(*cls) : std::nullopt;
        // The null GUID stands for "no reference", so an object with that id could not be referred
        // to.
        if (!objectId || !classId || *objectId == GUID_NULL)
            return Bad(node, L"an object without a valid id and class", message);
        if (!catalogue_.Find(*classId))
            return Bad(node, L"the class " + W(*cls) + L" is unknown" + catalogue_.ProblemNote(), message);
        // The insertion is also the test: it reports false when the id is already in the set.
        if (!ids_.insert(*objectId).second)
            return Bad(node, L"the object " + W(*id) + L" appears twice", message);
        FileObject object{*objectId, *classId, {}};
        // This reference stays valid because nothing more is added to fileOrder_ until the next
        // object is read.
        std::vector<ULONG>& order = fileOrder_.emplace_back();
        std::set<ULONG> seen;
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            auto attributeText = Property(child, "id");
            auto attribute = attributeText ? ParseAttributeId(*attributeText) : std::nullopt;
            // The attribute's id alone decides the type; the element name is checked against it
            // below.
            auto type = attribute ? TypeOf(*attribute) : std::nullopt;
            if (!type)
                return Bad(child, L"an attribute without a valid id", message);
            // ElementOf answers with views of string literals, so data() ends in a null as Named's
            // strcmp requires.
            if (!Named(child, ElementOf(*type).data()))
                return Bad(child, L"the attribute " + W(*attributeText) + L" holds a value of the wrong type",
                           message);
            // Duplicates are stopped before Insert, so each id goes into the object's list once.
            if (!seen.insert(*attribute).second)
                return Bad(child, L"the attribute " + W(*attributeText) + L" appears twice", message);
            auto value = ReadValue(child, *type);
            if (!value)
                return Bad(child, L"the value of the attribute " + W(*attributeText) + L" cannot be read",
                           message);
            if (!FitsStore(*value))
                return Bad(child,
                           L"the text of the attribute " + W(*attributeText) + L" is longer than " +
                               std::to_wstring(standin::store::kLongestText) + L" characters",
                           message);
            object.attributes.Insert(*attribute, std::move(*value));
            order.push_back(*attribute);
        }
        contents.objects.push_back(std::move(object));
        return S_OK;
    }

    // Answers none for a value that cannot be read, which ReadObject reports with the attribute's
    // id. Lists, single references and strings in hex are handled here; the other forms go to
    // ParseValue.
    static std::optional<Value> ReadValue(xmlNodePtr node, ValueType type) {
        if (type == ValueType::ReferenceArray) {
            std::vector<GUID> targets;
            for (xmlNodePtr child = node->children; child; child = child->next) {
                // The writer puts each `to` on a line of its own, so blank text between entries is
                // expected. Other text, a comment or a different element makes the whole list
                // unreadable.
                if (child->type == XML_TEXT_NODE &&
                    Text(child).find_first_not_of(" \t\r\n") == std::string::npos)
                    continue;
                auto target = Named(child, "to") ? ParseGuid(Text(child)) : std::nullopt;
                // A list has no place for an empty entry, so the null GUID is refused here,
                // whereas a single reference may be null.
                if (!target || *target == GUID_NULL)
                    return std::nullopt;
                targets.push_back(*target);
            }
            return Value(std::move(targets));
        }
        if (type == ValueType::Reference) {
            std::string text = Text(node);
            // `<ref id="..."/>` is how the writer stores a reference to nothing.
            if (text.empty())
                return Value(GUID_NULL);
            auto target = ParseGuid(text);
            return target ? std::optional<Value>(*target) : std::nullopt;
        }
        if (type == ValueType::String)
            if (auto hex = Property(node, "hex")) {
                // Once `hex` is present it decides the value and the element's own text is not
                // looked at: "00000041" gives "A", and an empty attribute gives an empty string.
                auto text = FromHex(*hex);
                return text ? std::optional<Value>(*text) : std::nullopt;
            }
        return ParseValue(type, Text(node));
    }

    // In the order of the file.
    HRESULT CheckReferences(const FileContents& contents, std::wstring& message) {
        for (size_t i = 0; i < contents.objects.size(); ++i)
            for (ULONG attribute : fileOrder_[i]) {
                const FileObject& object = contents.objects[i];
                // Find is dereferenced unchecked, because ReadObject inserted every id in
                // fileOrder_[i] into object i.
                const Value& value = object.attributes.Find(attribute)->value;
                std::vector<GUID> targets;
                // A value can hold a GUID without being a reference, so the attribute's type is
                // asked as well. A plain GUID matches neither branch and leaves the targets empty.
                if (auto* one = std::get_if<GUID>(&value);
                    one && *TypeOf(attribute) == ValueType::Reference) {
                    if (*one != GUID_NULL)
                        targets.push_back(*one);
                } else if (auto* many = std::get_if<std::vector<GUID>>(&value)) {
                    targets = *many;
                }
                // Nodes are not kept from the first stage, so the message has no line number and
                // names both objects instead.
                for (const GUID& target : targets)
                    if (!ids_.count(target))
                        return Bad(nullptr,
                                   L"the object " + W(GuidText(object.id)) + L" refers to the object " +
                                       W(GuidText(target)) + L", which the file does not hold",
                                   message);
            }
        return S_OK;
    }

    // Held by reference: the catalogue has to outlive the reader.
    const Catalogue& catalogue_;
    std::wstring path_;
    std::set<GUID, GuidLess> ids_;
    std::vector<std::vector<ULONG>> fileOrder_; // each object's attributes as the file lists them
};

// Keeps the first error, since later ones are often mere consequences of it. The line break that
// libxml2 puts at the end of its messages is cut off so that the line number can follow.
void CollectError(void* context, xmlErrorPtr error) {
    auto* first = static_cast<std::string*>(context);
    if (first->empty() && error && error->message) {
        *first = error->message;
        while (!first->empty() && (first->back() == '\n' || first->back() == ' '))
            first->pop_back();
        *first += " (line " + std::to_string(error->line) + ")";
    }
}

// The thorough reading, which names what is wrong with a file: the whole document as a tree.
HRESULT ReadDocument(std::string_view text, const std::wstring& shown, const Catalogue& catalogue,
                     FileContents& contents, std::wstring& message) {
    std::string parseError;
    // The handler is given the address of a local string, so it is taken off again as soon as the
    // parse is over.
    xmlSetStructuredErrorFunc(&parseError, CollectError);
    std::unique_ptr<xmlDoc, DocumentDeleter> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!document) {
        message = L"The file " + shown + L" is not well-formed XML: " + W(parseError) + L".";
        return kBadFile;
    }
    // A declaration could bring in entities and default attribute values, so such a document is
    // refused before any of its elements are read.
    if (document->intSubset || document->extSubset) {
        message = L"The file " + shown + L" carries a document type declaration, which store files never do.";
        return kBadFile;
    }
    // Filled apart from the caller's contents, which a failed Read thus leaves as they were.
    FileContents read;
    Reader reader(catalogue, shown);
    if (HRESULT hr = reader.Read(xmlDocGetRootElement(document.get()), read, message); FAILED(hr))
        return hr;
    contents = std::move(read);
    return S_OK;
}

} // namespace

HRESULT WriteObjectFile(const std::string& posixPath, const std::vector<Component>& components,
                        const std::function<void(ObjectFileWriter&)>& write, std::wstring& message) {
    const standin::FileResult written =
        standin::ReplaceWholeFile(posixPath, [&](standin::ReplacementBytes& file) {
            // The sink has no return value, so a failed append is remembered here. Later pieces
            // are then dropped while `write` runs on to its end, and the lambda's answer reports
            // the failure.
            bool appended = true;
            ObjectFileWriter writer(
                components, [&](std::string_view piece) { appended = appended && file.Append(piece); });
            write(writer);
            // Hands over the last piece with the closing tag. `write` must not call Finish itself,
            // or the root would be closed twice.
            writer.Finish();
            return appended;
        });
    return written.Ok() ? S_OK : WriteFailure(posixPath, written, message);
}

HRESULT ReadObjectFile(const std::string& posixPath, const Catalogue& catalogue, FileContents& contents,
                       std::wstring& message) {
    std::string data;
    // The limit of 64u << 20 is 67,108,864 bytes; a larger file comes back as kFileTooLarge.
    if (const standin::FileResult read = standin::ReadWholeFile(posixPath, kLargestFile, data); !read.Ok())
        return ReadFailure(posixPath, read, message);
    return ReadObjectText(data, Shown(posixPath), catalogue, contents, message);
}

// The files the store writes are read in one pass without a tree; whatever that pass does not take
// (a file with an error, or of a shape the store never writes) is read as a tree, which names its fault.
HRESULT ReadObjectText(std::string_view text, const std::wstring& shown, const Catalogue& catalogue,
                       FileContents& contents, std::wstring& message) {
    // If this pass declines, ReadDocument starts again from the same text and on success replaces
    // contents as a whole, so the results of the two are not mixed.
    if (ReadStoreFileFast(text, catalogue, contents))
        return S_OK;
    return ReadDocument(text, shown, catalogue, contents, message);
}

} // namespace obs
