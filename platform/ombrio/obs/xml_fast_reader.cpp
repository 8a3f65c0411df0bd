#include "xml_fast_reader.h"

#include "xml_format.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>

namespace obs {

namespace {

// A text run longer than this is left to the thorough reading, which has libxml2's limit on text nodes.
constexpr size_t kLongestRun = XML_MAX_TEXT_LENGTH / 2;

std::string_view View(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The attributes of an element as SAX2 hands them over: five pointers each (local name, prefix, URI,
// value, end of value).
class Attributes {
public:
    Attributes(int count, const xmlChar** attributes) : count_(count), attributes_(attributes) {}
    // The first attribute of the name, as the tree's xmlGetProp finds it.
    std::optional<std::string_view> Find(const char* name) const {
        for (int i = 0; i < count_; ++i) {
            const xmlChar** attribute = attributes_ + 5 * i;
            if (std::strcmp(reinterpret_cast<const char*>(attribute[0]), name) == 0)
                return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                        static_cast<size_t>(attribute[4] - attribute[3]));
        }
        return std::nullopt;
    }
    // Plain: no namespace, and no value that the parser left with a character reference in it.
    bool Plain() const {
        for (int i = 0; i < count_; ++i) {
            const xmlChar** attribute = attributes_ + 5 * i;
            if (attribute[1] || attribute[2] || std::memchr(attribute[3], '&', attribute[4] - attribute[3]))
                return false;
        }
        return true;
    }

private:
    int count_;
    const xmlChar** attributes_;
};

class FastReader {
public:
    FastReader(const Catalogue& catalogue, xmlParserCtxtPtr parser) : catalogue_(catalogue), parser_(parser) {}

    bool Read(std::string_view text, FileContents& contents) {
        // In pieces, so that the parser holds a piece of the text at a time.
        constexpr size_t kPiece = 256u << 10;
        for (size_t at = 0; at < text.size() && !stopped_; at += kPiece) {
            const size_t piece = std::min(kPiece, text.size() - at);
            xmlParseChunk(parser_, text.data() + at, static_cast<int>(piece), 0);
        }
        if (!stopped_)
            xmlParseChunk(parser_, nullptr, 0, 1);
        if (stopped_ || !parser_->wellFormed || read_.components.empty() || !ReferencesHeld())
            return false;
        contents = std::move(read_);
        return true;
    }

    static FastReader& Of(void* context) {
        return *static_cast<FastReader*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }

    void Start(const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaces, int count,
               const xmlChar** values) {
        run_ = 0;
        const Attributes attributes(count, values);
        if (prefix || uri || namespaces || !attributes.Plain())
            return Stop();
        const std::string_view element = View(name);
        switch (depth_++) {
        case 0:
            if (element != "obsData")
                Stop();
            return;
        case 1:
            return element == "component" ? StartComponent(attributes)
                   : element == "object"  ? StartObject(attributes)
                                          : Stop();
        case 2:
            return inObject_ ? StartValue(element, attributes) : Stop();
        case 3:
            if (type_ != ValueType::ReferenceArray || element != "to")
                return Stop();
            entry_.clear();
            return;
        default:
            return Stop();
        }
    }

    void End() {
        run_ = 0;
        switch (--depth_) {
        case 1:
            inObject_ = false;
            return;
        case 2:
            return EndValue();
        case 3:
            return EndEntry();
        default:
            return;
        }
    }

    void Characters(const xmlChar* characters, int length) {
        const std::string_view text(reinterpret_cast<const char*>(characters), static_cast<size_t>(length));
        if ((run_ += text.size()) > kLongestRun)
            return Stop();
        if (depth_ == 3) {
            if (type_ == ValueType::ReferenceArray) {
                if (!Blank(text))
                    Stop();
            } else {
                value_.append(text);
            }
        } else if (depth_ == 4) {
            entry_.append(text);
        }
    }

    void Stop() {
        if (!stopped_)
            xmlStopParser(parser_);
        stopped_ = true;
    }

private:
    void StartComponent(const Attributes& attributes) {
        auto id = attributes.Find("id");
        auto version = attributes.Find("min");
        auto guid = id && id->size() == 36 ? ParseGuid("{" + std::string(*id) + "}") : std::nullopt;
        auto number = version ? ParseValue(ValueType::U32, *version) : std::nullopt;
        if (!guid || !number)
            return Stop();
        read_.components.push_back({*guid, std::get<uint32_t>(*number)});
    }

    void StartObject(const Attributes& attributes) {
        auto id = attributes.Find("id");
        auto cls = attributes.Find("class");
        auto objectId = id ? ParseGuid(*id) : std::nullopt;
        auto classId = cls ? ParseGuid(*cls) : std::nullopt;
        if (!objectId || !classId || *objectId == GUID_NULL || !catalogue_.Find(*classId) ||
            !ids_.insert(*objectId).second)
            return Stop();
        read_.objects.push_back({*objectId, *classId, {}});
        inObject_ = true;
    }

    void StartValue(std::string_view element, const Attributes& attributes) {
        auto id = attributes.Find("id");
        auto attribute = id ? ParseAttributeId(*id) : std::nullopt;
        auto type = attribute ? TypeOf(*attribute) : std::nullopt;
        if (!type || element != ElementOf(*type) || read_.objects.back().attributes.Find(*attribute))
            return Stop();
        attribute_ = *attribute;
        type_ = *type;
        auto hex = type_ == ValueType::String ? attributes.Find("hex") : std::nullopt;
        hex_ = hex ? std::optional<std::string>(*hex) : std::nullopt;
        value_.clear();
        targets_.clear();
    }

    void EndEntry() {
        auto target = ParseGuid(entry_);
        if (!target || *target == GUID_NULL)
            return Stop();
        targets_.push_back(*target);
    }

    void EndValue() {
        std::optional<Value> value;
        if (type_ == ValueType::ReferenceArray)
            value.emplace(targets_);
        else if (type_ == ValueType::Reference)
            value = value_.empty() ? std::optional<Value>(GUID_NULL) : AsGuid(ParseGuid(value_));
        else if (hex_)
            value = AsText(FromHex(*hex_));
        else
            value = ParseValue(type_, value_);
        if (!value || !FitsStore(*value))
            return Stop();
        read_.objects.back().attributes.Insert(attribute_, std::move(*value));
    }

    static std::optional<Value> AsGuid(std::optional<GUID> id) {
        return id ? std::optional<Value>(*id) : std::nullopt;
    }
    static std::optional<Value> AsText(std::optional<std::wstring> text) {
        return text ? std::optional<Value>(std::move(*text)) : std::nullopt;
    }

    bool ReferencesHeld() const {
        for (const FileObject& object : read_.objects)
            for (const Attribute& attribute : object.attributes) {
                if (const auto* one = std::get_if<GUID>(&attribute.value);
                    one && *TypeOf(attribute.id) == ValueType::Reference) {
                    if (*one != GUID_NULL && !ids_.count(*one))
                        return false;
                } else if (const auto* many = std::get_if<std::vector<GUID>>(&attribute.value)) {
                    for (const GUID& target : *many)
                        if (!ids_.count(target))
                            return false;
                }
            }
        return true;
    }

    const Catalogue& catalogue_;
    xmlParserCtxtPtr parser_;
    FileContents read_;
    std::unordered_set<GUID, GuidHash> ids_;
    int depth_ = 0;
    bool inObject_ = false;
    bool stopped_ = false;
    size_t run_ = 0; // the text since the last tag
    ULONG attribute_ = 0;
    ValueType type_ = ValueType::U32;
    std::optional<std::string> hex_;
    std::string value_;
    std::string entry_;
    std::vector<GUID> targets_;
};

void OnStart(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaces,
             const xmlChar**, int count, int, const xmlChar** attributes) {
    FastReader::Of(context).Start(name, prefix, uri, namespaces, count, attributes);
}

void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    FastReader::Of(context).End();
}

void OnCharacters(void* context, const xmlChar* characters, int length) {
    FastReader::Of(context).Characters(characters, length);
}

// Whatever the store never writes ends the fast reading.
void OnOther(void* context, const xmlChar*) {
    FastReader::Of(context).Stop();
}
void OnOtherPair(void* context, const xmlChar*, const xmlChar*) {
    FastReader::Of(context).Stop();
}
void OnCdata(void* context, const xmlChar*, int) {
    FastReader::Of(context).Stop();
}
void OnSubset(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    FastReader::Of(context).Stop();
}
void OnError(void* context, xmlErrorPtr) {
    if (context)
        FastReader::Of(context).Stop();
}

struct ParserDeleter {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};

} // namespace

bool ReadStoreFileFast(std::string_view text, const Catalogue& catalogue, FileContents& contents) {
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = OnStart;
    handler.endElementNs = OnEnd;
    handler.characters = OnCharacters;
    handler.ignorableWhitespace = OnCharacters;
    handler.cdataBlock = OnCdata;
    handler.comment = OnOther;
    handler.processingInstruction = OnOtherPair;
    handler.reference = OnOther;
    handler.internalSubset = OnSubset;
    handler.externalSubset = OnSubset;
    handler.serror = OnError;
    std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(
        xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr));
    if (!parser)
        return false;
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET);
    FastReader reader(catalogue, parser.get());
    parser->_private = &reader;
    return reader.Read(text, contents);
}

} // namespace obs
