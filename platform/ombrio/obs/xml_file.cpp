#include "xml_file.h"

#include <standin/kernel32.h>
#include <standin/store.h>
#include <standin/whole_files.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlwriter.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace obs {

namespace {

using standin::store::kBadFile;
using standin::store::kFileTooLarge;
using standin::store::kInconsistent;

// The element name of each value type.
struct TypeName {
    ValueType type;
    const char* element;
};
constexpr TypeName kTypeNames[] = {
    {ValueType::U32, "u32"},       {ValueType::I32, "i32"},
    {ValueType::F64, "f64"},       {ValueType::String, "string"},
    {ValueType::Guid, "guid"},     {ValueType::Reference, "ref"},
    {ValueType::U32Array, "u32s"}, {ValueType::ReferenceArray, "refs"},
};

const char* ElementOf(ValueType type) {
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type)
            return entry.element;
    return "";
}

std::wstring W(const std::string& text) {
    return Wide(text).value_or(L"?");
}

// A file's name in messages: the Windows path its user knows it by.
std::wstring Shown(const std::string& posixPath) {
    return W(standin::ToWindowsPath(posixPath));
}

std::string AttributeText(ULONG attribute) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08lX", attribute);
    return text;
}

// The settings component is written without braces, so that its id is followed directly by the
// quote and ` min="`.
std::string ComponentText(const GUID& id) {
    std::string text = GuidText(id);
    return text.substr(1, text.size() - 2);
}

// Characters XML 1.0 can carry.
bool XmlSafe(const std::wstring& text) {
    for (wchar_t c : text) {
        auto u = static_cast<uint32_t>(c);
        bool ok = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                  (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF);
        if (!ok)
            return false;
    }
    return true;
}

std::string Hex(const std::wstring& text) {
    std::string hex;
    char unit[9];
    for (wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%08X", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

std::optional<std::wstring> FromHex(const std::string& hex) {
    if (hex.size() % 8)
        return std::nullopt;
    std::wstring text;
    for (size_t i = 0; i < hex.size(); i += 8) {
        unsigned value = 0;
        for (size_t k = i; k < i + 8; ++k) {
            if (!std::isxdigit(static_cast<unsigned char>(hex[k])))
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(hex[k]))
                                                           ? hex[k] - '0'
                                                           : std::toupper(hex[k]) - 'A' + 10);
        }
        text += static_cast<wchar_t>(value);
    }
    return text;
}

struct WriterDeleter {
    void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};
struct BufferDeleter {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};
struct DocumentDeleter {
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

bool WriteValue(xmlTextWriterPtr w, ULONG attribute, ValueType type, const Value& value) {
    bool ok = xmlTextWriterStartElement(w, X(ElementOf(type))) >= 0 &&
              xmlTextWriterWriteAttribute(w, X("id"), X(AttributeText(attribute).c_str())) >= 0;
    if (type == ValueType::ReferenceArray) {
        for (const GUID& target : std::get<std::vector<GUID>>(value))
            ok = ok && xmlTextWriterWriteElement(w, X("to"), X(GuidText(target).c_str())) >= 0;
    } else if (type == ValueType::String && !XmlSafe(std::get<std::wstring>(value))) {
        ok = ok &&
             xmlTextWriterWriteAttribute(w, X("hex"), X(Hex(std::get<std::wstring>(value)).c_str())) >= 0;
    } else if (type == ValueType::Reference && std::get<GUID>(value) == GUID_NULL) {
        // an empty reference has no text
    } else {
        ok = ok && xmlTextWriterWriteString(w, X(FormatValue(type, value).c_str())) >= 0;
    }
    return ok && xmlTextWriterEndElement(w) >= 0;
}

std::string Serialize(const FileContents& contents) {
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    if (!buffer)
        return {};
    std::unique_ptr<xmlTextWriter, WriterDeleter> writer(xmlNewTextWriterMemory(buffer.get(), 0));
    if (!writer)
        return {};
    xmlTextWriterPtr w = writer.get();
    xmlTextWriterSetIndent(w, 1);
    bool ok = xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr) >= 0 &&
              xmlTextWriterStartElement(w, X("obsData")) >= 0;
    for (const Component& component : contents.components)
        ok = ok && xmlTextWriterStartElement(w, X("component")) >= 0 &&
             xmlTextWriterWriteAttribute(w, X("id"), X(ComponentText(component.id).c_str())) >= 0 &&
             xmlTextWriterWriteAttribute(w, X("min"), X(std::to_string(component.version).c_str())) >= 0 &&
             xmlTextWriterEndElement(w) >= 0;
    for (const FileObject& object : contents.objects) {
        ok = ok && xmlTextWriterStartElement(w, X("object")) >= 0 &&
             xmlTextWriterWriteAttribute(w, X("id"), X(GuidText(object.id).c_str())) >= 0 &&
             xmlTextWriterWriteAttribute(w, X("class"), X(GuidText(object.cls).c_str())) >= 0;
        for (const auto& [attribute, value] : object.attributes)
            ok = ok && WriteValue(w, attribute, *TypeOf(attribute), value);
        ok = ok && xmlTextWriterEndElement(w) >= 0;
    }
    ok = ok && xmlTextWriterEndDocument(w) >= 0;
    writer.reset();
    if (!ok)
        return {};
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get())));
}

std::wstring FileMessage(const std::string& path, const standin::FileResult& result) {
    return L"The file " + Shown(path) + L" " + W(result.reason) + L".";
}

HRESULT WriteFailure(const std::string& path, const standin::FileResult& result, std::wstring& message) {
    message = FileMessage(path, result);
    return result.status == standin::FileStatus::DiskFull ? STG_E_MEDIUMFULL
           : result.status == standin::FileStatus::InUse  ? STG_E_SHAREVIOLATION
                                                          : STG_E_ACCESSDENIED;
}

HRESULT ReadFailure(const std::string& path, const standin::FileResult& result, std::wstring& message) {
    message = FileMessage(path, result);
    return result.status == standin::FileStatus::Missing    ? STG_E_FILENOTFOUND
           : result.status == standin::FileStatus::TooLarge ? kFileTooLarge
                                                            : STG_E_ACCESSDENIED;
}

// ---- Reading ----

std::string Text(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::optional<std::string> Property(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, X(name));
    if (!value)
        return std::nullopt;
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

bool Named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::optional<ULONG> ParseAttributeId(const std::string& text) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    ULONG value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        value = value * 16 + static_cast<ULONG>(std::isdigit(static_cast<unsigned char>(text[i]))
                                                    ? text[i] - '0'
                                                    : std::toupper(text[i]) - 'A' + 10);
    }
    return value;
}

class Reader {
public:
    Reader(const Catalogue& catalogue, const std::string& path) : catalogue_(catalogue), path_(Shown(path)) {}

    HRESULT Read(xmlNodePtr root, FileContents& contents, std::wstring& message) {
        if (!root || !Named(root, "obsData"))
            return Bad(root, L"the document is not a store file", message);
        for (xmlNodePtr node = root->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            HRESULT hr = Named(node, "component") ? ReadComponent(node, contents, message)
                         : Named(node, "object")  ? ReadObject(node, contents, message)
                                                  : Bad(node, L"unknown element", message);
            if (FAILED(hr))
                return hr;
        }
        if (contents.components.empty())
            return Bad(root, L"the file names no data component", message);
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
        auto guid = id ? ParseGuid("{" + *id + "}") : std::nullopt;
        auto number = version ? ParseValue(ValueType::U32, *version) : std::nullopt;
        if (!guid || !number)
            return Bad(node, L"a data component without a valid id and version", message);
        contents.components.push_back({*guid, std::get<uint32_t>(*number)});
        return S_OK;
    }

    HRESULT ReadObject(xmlNodePtr node, FileContents& contents, std::wstring& message) {
        auto id = Property(node, "id");
        auto cls = Property(node, "class");
        auto objectId = id ? ParseGuid(*id) : std::nullopt;
        auto classId = cls ? ParseGuid(*cls) : std::nullopt;
        if (!objectId || !classId || *objectId == GUID_NULL)
            return Bad(node, L"an object without a valid id and class", message);
        if (!catalogue_.Find(*classId))
            return Bad(node, L"the class " + W(*cls) + L" is unknown" + catalogue_.ProblemNote(), message);
        if (!ids_.insert(*objectId).second)
            return Bad(node, L"the object " + W(*id) + L" appears twice", message);
        FileObject object{*objectId, *classId, {}};
        std::set<ULONG> seen;
        for (xmlNodePtr child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            auto attributeText = Property(child, "id");
            auto attribute = attributeText ? ParseAttributeId(*attributeText) : std::nullopt;
            auto type = attribute ? TypeOf(*attribute) : std::nullopt;
            if (!type)
                return Bad(child, L"an attribute without a valid id", message);
            if (!Named(child, ElementOf(*type)))
                return Bad(child, L"the attribute " + W(*attributeText) + L" holds a value of the wrong type",
                           message);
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
            object.attributes.emplace_back(*attribute, std::move(*value));
        }
        contents.objects.push_back(std::move(object));
        return S_OK;
    }

    static std::optional<Value> ReadValue(xmlNodePtr node, ValueType type) {
        if (type == ValueType::ReferenceArray) {
            std::vector<GUID> targets;
            for (xmlNodePtr child = node->children; child; child = child->next) {
                if (child->type == XML_TEXT_NODE &&
                    Text(child).find_first_not_of(" \t\r\n") == std::string::npos)
                    continue;
                auto target = Named(child, "to") ? ParseGuid(Text(child)) : std::nullopt;
                if (!target || *target == GUID_NULL)
                    return std::nullopt;
                targets.push_back(*target);
            }
            return Value(std::move(targets));
        }
        if (type == ValueType::Reference) {
            std::string text = Text(node);
            if (text.empty())
                return Value(GUID_NULL);
            auto target = ParseGuid(text);
            return target ? std::optional<Value>(*target) : std::nullopt;
        }
        if (type == ValueType::String)
            if (auto hex = Property(node, "hex")) {
                auto text = FromHex(*hex);
                return text ? std::optional<Value>(*text) : std::nullopt;
            }
        return ParseValue(type, Text(node));
    }

    HRESULT CheckReferences(const FileContents& contents, std::wstring& message) {
        for (const FileObject& object : contents.objects)
            for (const auto& [attribute, value] : object.attributes) {
                std::vector<GUID> targets;
                if (auto* one = std::get_if<GUID>(&value);
                    one && *TypeOf(attribute) == ValueType::Reference) {
                    if (*one != GUID_NULL)
                        targets.push_back(*one);
                } else if (auto* many = std::get_if<std::vector<GUID>>(&value)) {
                    targets = *many;
                }
                for (const GUID& target : targets)
                    if (!ids_.count(target))
                        return Bad(nullptr,
                                   L"the object " + W(GuidText(object.id)) + L" refers to the object " +
                                       W(GuidText(target)) + L", which the file does not hold",
                                   message);
            }
        return S_OK;
    }

    const Catalogue& catalogue_;
    std::wstring path_;
    std::set<GUID, GuidLess> ids_;
};

void CollectError(void* context, xmlErrorPtr error) {
    auto* first = static_cast<std::string*>(context);
    if (first->empty() && error && error->message) {
        *first = error->message;
        while (!first->empty() && (first->back() == '\n' || first->back() == ' '))
            first->pop_back();
        *first += " (line " + std::to_string(error->line) + ")";
    }
}

} // namespace

HRESULT WriteObjectFile(const std::string& posixPath, const FileContents& contents, std::wstring& message) {
    std::string data = Serialize(contents);
    if (data.empty()) {
        message = L"The file " + Shown(posixPath) + L" cannot be written: out of memory.";
        return E_OUTOFMEMORY;
    }
    const standin::FileResult written = standin::ReplaceWholeFile(posixPath, data);
    return written.Ok() ? S_OK : WriteFailure(posixPath, written, message);
}

HRESULT ReadObjectFile(const std::string& posixPath, const Catalogue& catalogue, FileContents& contents,
                       std::wstring& message) {
    std::string data;
    if (const standin::FileResult read = standin::ReadWholeFile(posixPath, kLargestFile, data); !read.Ok())
        return ReadFailure(posixPath, read, message);
    std::string parseError;
    xmlSetStructuredErrorFunc(&parseError, CollectError);
    std::unique_ptr<xmlDoc, DocumentDeleter> document(
        xmlReadMemory(data.data(), static_cast<int>(data.size()), nullptr, nullptr, XML_PARSE_NONET));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!document) {
        message = L"The file " + Shown(posixPath) + L" is not well-formed XML: " + W(parseError) + L".";
        return kBadFile;
    }
    if (document->intSubset || document->extSubset) {
        message = L"The file " + Shown(posixPath) +
                  L" carries a document type declaration, which store files never do.";
        return kBadFile;
    }
    FileContents read;
    Reader reader(catalogue, posixPath);
    if (HRESULT hr = reader.Read(xmlDocGetRootElement(document.get()), read, message); FAILED(hr))
        return hr;
    contents = std::move(read);
    return S_OK;
}

} // namespace obs
