// The writer of store files: the text xmlTextWriter makes of them with an indent of one space, written
// straight into one string, which a sink takes from time to time.
#include "xml_file.h"
#include "xml_format.h"

#include <standin/guid_text.h>

namespace obs {

namespace {

// Element text as the writer escapes it.
void AppendEscaped(std::string& out, std::string_view text) {
    // Start of the stretch not yet copied. Text between escaped characters is appended in one go:
    // "a<b" appends "a", "&lt;" and, after the loop, "b".
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '"':
            entity = "&quot;";
            break;
        // An XML parser turns a bare carriage return into a line feed, so it has to be written as
        // a character reference to survive reading.
        case '\r':
            entity = "&#13;";
            break;
        default:
            continue;
        }
        out.append(text.substr(plain, i - plain)).append(entity);
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

void AppendGuid(std::string& out, const GUID& id) {
    // Room for 38 characters with the braces and a terminating null, which is not appended.
    char text[39];
    standin::WriteGuidText(id, text);
    out.append(text, 38);
}

// The text a sink is handed at once: large enough that a piece costs one write, small enough to stay in
// the processor's cache.
constexpr size_t kPiece = 32 * 1024;

} // namespace

ObjectFileWriter::ObjectFileWriter(const std::vector<Component>& components, Sink sink)
    : sink_(std::move(sink)) {
    // A piece is handed over at the first Add after it reaches kPiece, so the text runs past that
    // size by part of an object; the double reserve leaves room for this.
    if (sink_)
        text_.reserve(2 * kPiece);
    // The root's start tag stays open until the first child arrives, so that a root without
    // children can end as `<obsData/>`. empty_ records which of the two is due.
    text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<obsData";
    for (const Component& component : components) {
        text_.append(empty_ ? ">\n" : "").append(" <component id=\"").append(ComponentText(component.id));
        text_.append("\" min=\"").append(std::to_string(component.version)).append("\"/>\n");
        empty_ = false;
    }
}

void ObjectFileWriter::Add(const GUID& id, const GUID& cls, const AttributeList& attributes,
                           const std::function<bool(const GUID&)>& kept) {
    // Checked between objects, so a piece ends at an object's end, and a large object makes a
    // longer piece. The view is good for the length of the call, because the buffer is cleared and
    // reused.
    if (sink_ && text_.size() >= kPiece) {
        sink_(text_);
        text_.clear();
    }
    text_.append(empty_ ? ">\n" : "").append(" <object id=\"");
    empty_ = false;
    AppendGuid(text_, id);
    text_.append("\" class=\"");
    AppendGuid(text_, cls);
    if (attributes.empty()) {
        text_.append("\"/>\n");
        return;
    }
    text_.append("\">\n");
    // The type is dereferenced unchecked: every attribute id in the list must be one that TypeOf
    // knows.
    for (const Attribute& attribute : attributes)
        Value(attribute.id, *TypeOf(attribute.id), attribute.value, kept);
    text_.append(" </object>\n");
}

// The value must hold the alternative that belongs to the type, or std::get throws.
void ObjectFileWriter::Value(ULONG attribute, ValueType type, const obs::Value& value,
                             const std::function<bool(const GUID&)>& kept) {
    const std::string_view element = ElementOf(type);
    text_.append("  <").append(element).append(" id=\"").append(AttributeText(attribute)).append("\"");
    switch (type) {
    case ValueType::ReferenceArray: {
        // The start tag is closed at the first target kept. A list of which nothing is kept thus
        // becomes an empty element, which reads back as an empty list.
        bool open = false;
        for (const GUID& target : std::get<std::vector<GUID>>(value)) {
            if (!kept(target))
                continue;
            text_.append(open ? "   <to>" : ">\n   <to>");
            open = true;
            AppendGuid(text_, target);
            text_.append("</to>\n");
        }
        text_.append(open ? "  </refs>\n" : "/>\n");
        return;
    }
    case ValueType::Reference: {
        const GUID& target = std::get<GUID>(value);
        // The null GUID is settled before `kept` is asked, so the callback need not expect it from
        // a single reference.
        if (target == GUID_NULL || !kept(target)) {
            text_.append("/>\n"); // an empty reference has no text
            return;
        }
        text_.append(">");
        AppendGuid(text_, target);
        break;
    }
    case ValueType::String:
        // Text that XML cannot carry goes into an attribute in place of element text, which is how
        // the reader tells the two forms apart.
        if (const auto& text = std::get<std::wstring>(value); !XmlSafe(text)) {
            text_.append(" hex=\"").append(Hex(text)).append("\"/>\n");
            return;
        }
        text_.append(">");
        AppendEscaped(text_, Utf8(std::get<std::wstring>(value)));
        break;
    default:
        // Appended without escaping, so FormatValue must not give markup characters for these
        // types.
        text_.append(">").append(FormatValue(type, value));
        break;
    }
    text_.append("</").append(element).append(">\n");
}

std::string ObjectFileWriter::Finish() {
    // Closes the root, so it may be called once, after the last Add.
    text_.append(empty_ ? "/>\n" : "</obsData>\n");
    if (!sink_)
        return std::move(text_);
    // The last piece goes out whatever its size; it holds at least the end of the root.
    sink_(text_);
    text_.clear();
    return {};
}

} // namespace obs
