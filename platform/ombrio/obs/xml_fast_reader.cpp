/*
 * Builds the objects and components of a store file from parser callbacks, and gives up at the
 * first thing it does not expect. The callbacks reach the reader through the parser's _private
 * field, and depth_ tells Start, Characters and End which element they are in. The parts of a
 * value gather in member buffers until its end tag, and the values of an object until the object's
 * own. References are checked after the parse, since one may name an object further down. The
 * result moves to the caller once everything has passed.
 */
#include "xml_fast_reader.h"

#include "id_table.h"
#include "xml_format.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace obs {

namespace {

// A text run longer than this is left to the thorough reading, which has libxml2's limit on text nodes.
constexpr size_t kLongestRun = XML_MAX_TEXT_LENGTH / 2;

// Whether the parser's name is the name, compared up to the first difference or the terminator.
bool Is(const xmlChar* name, std::string_view expected) {
    for (size_t i = 0; i < expected.size(); ++i)
        if (name[i] != static_cast<xmlChar>(expected[i]))
            return false;
    // A name that merely begins with the expected text fails here: "objects" against "object"
    // agrees for six characters, then has 's' where the terminator should be.
    return name[expected.size()] == 0;
}

// True for empty text as well.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The attributes of an element as SAX2 hands them over: five pointers each (local name, prefix, URI,
// value, end of value).
class Attributes {
public:
    // Borrows the parser's array, which is good only during the start callback: what Find returns
    // must be copied to outlast it.
    Attributes(int count, const xmlChar** attributes) : count_(count), attributes_(attributes) {}
    // The first attribute of the name, as the tree's xmlGetProp finds it.
    std::optional<std::string_view> Find(std::string_view name) const {
        for (int i = 0; i < count_; ++i) {
            // The third attribute starts at pointer 10. Values have no terminator, so a length
            // comes from the distance between the fourth and fifth pointers.
            const xmlChar** attribute = attributes_ + 5 * i;
            if (Is(attribute[0], name))
                return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                        static_cast<size_t>(attribute[4] - attribute[3]));
        }
        return std::nullopt;
    }
    // Plain: no namespace, and no value that the parser left with a character reference in it.
    bool Plain() const {
        // Entity substitution is not switched on, so libxml2 passes an escaped ampersand on as a
        // character reference, and Find would return it undecoded.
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

// Good for one Read, which moves the result out. After Stop the members may hold half a file, so
// Read tests stopped_ before it looks at them.
class FastReader {
public:
    FastReader(const Catalogue& catalogue, xmlParserCtxtPtr parser)
        : catalogue_(catalogue), parser_(parser) {}

    bool Read(FileContents& contents) {
        xmlParseDocument(parser_);
        // A file with no component is refused, while one with no objects can pass. ReferencesHeld
        // comes last because it needs the complete list of objects.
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
        // The namespaces count covers declarations too, so a declared but unused namespace also
        // stops the reading.
        if (prefix || uri || namespaces || !attributes.Plain())
            return Stop();
        // The switch sees the depth outside the new element, and the increment then counts the
        // element itself: a value starts at 2 and its text arrives at 3, a "to" starts at 3 and
        // its text arrives at 4.
        switch (depth_++) {
        case 0:
            if (!Is(name, "obsData"))
                Stop();
            return;
        case 1:
            return Is(name, "object")      ? StartObject(attributes)
                   : Is(name, "component") ? StartComponent(attributes)
                                           : Stop();
        case 2:
            // A child of a component also arrives at depth 2, and inObject_ is what tells it from
            // a value.
            return inObject_ ? StartValue(name, attributes) : Stop();
        case 3:
            if (type_ != ValueType::ReferenceArray || !Is(name, "to"))
                return Stop();
            entry_.clear();
            return;
        default:
            return Stop();
        }
    }

    void End() {
        run_ = 0;
        // The decrement comes first, so an element ends under the same number it started with: 3
        // for a "to", 2 for a value, 1 for an object or component. A component needs no work here,
        // as StartComponent has already stored it.
        switch (--depth_) {
        case 1:
            return inObject_ ? EndObject() : void();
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
        // libxml2 may deliver one stretch of text in several calls, so the length is summed across
        // them and the text below is appended, not assigned.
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
        // Component ids are written without braces, 36 characters long, and ParseGuid reads the
        // braced form alone.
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
        // The null GUID stands for "no reference", so no object may have it as its id. A class
        // unknown to the catalogue and an id already read are refused too.
        if (!objectId || !classId || *objectId == GUID_NULL || !catalogue_.Find(*classId) ||
            ids_.Find(*objectId))
            return Stop();
        read_.objects.push_back({*objectId, *classId, {}});
        // Must follow the push: the index gets an id from a place by looking in the list. The
        // first object makes the size 1, and place 1 leads to element 0.
        ids_.Insert(static_cast<uint32_t>(read_.objects.size()));
        inObject_ = true;
        values_.clear();
    }

    // The object takes its values, in memory of their own size.
    void EndObject() {
        inObject_ = false;
        // Only the values move out. values_ stays as the working buffer, and the next StartObject
        // clears it.
        read_.objects.back().attributes.Assign(std::make_move_iterator(values_.begin()),
                                               std::make_move_iterator(values_.end()));
    }

    // The store writes an object's attributes in order: one out of order (or twice) is left to the
    // thorough reading.
    void StartValue(const xmlChar* element, const Attributes& attributes) {
        auto id = attributes.Find("id");
        auto attribute = id ? ParseAttributeId(*id) : std::nullopt;
        auto type = attribute ? TypeOf(*attribute) : std::nullopt;
        // Ids must strictly rise, so comparing with the last one is enough to find a duplicate.
        if (!type || (!values_.empty() && values_.back().id >= *attribute))
            return Stop();
        // The type comes from the id, and the element name has to agree: an id of 0x58000001 has
        // the high byte 0x58, so the element must be the one for U32.
        if (!Is(element, ElementOf(*type)))
            return Stop();
        attribute_ = *attribute;
        type_ = *type;
        value_.clear();
        if (type_ == ValueType::ReferenceArray)
            targets_.clear();
        // EndValue decodes hex_ whenever it is set, so one left from an earlier string would
        // replace the text of a later number.
        hex_.reset();
        if (type_ == ValueType::String)
            if (auto hex = attributes.Find("hex"))
                hex_.emplace(*hex);
    }

    void EndEntry() {
        auto target = ParseGuid(entry_);
        // An array has no empty entries, unlike a single reference, where empty text means none.
        if (!target || *target == GUID_NULL)
            return Stop();
        targets_.push_back(*target);
    }

    void EndValue() {
        // Text is passed on untrimmed, so a blank before a reference's GUID makes it fail. For a
        // string with a hex attribute, the element's own text is ignored.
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
        values_.push_back({attribute_, 0, std::move(*value)});
    }

    // Keeps a failed parse as no value, so that EndValue stops instead of storing a null GUID.
    static std::optional<Value> AsGuid(std::optional<GUID> id) {
        return id ? std::optional<Value>(*id) : std::nullopt;
    }
    static std::optional<Value> AsText(std::optional<std::wstring> text) {
        return text ? std::optional<Value>(std::move(*text)) : std::nullopt;
    }

    bool ReferencesHeld() const {
        for (const FileObject& object : read_.objects)
            for (const Attribute& attribute : object.attributes) {
                // Guid and Reference values are both held as a GUID, so the attribute id decides
                // which must name an object; a plain Guid may hold anything. TypeOf has a result
                // here because StartValue refuses ids without a type.
                if (const auto* one = std::get_if<GUID>(&attribute.value);
                    one && *TypeOf(attribute.id) == ValueType::Reference) {
                    if (*one != GUID_NULL && !ids_.Find(*one))
                        return false;
                } else if (const auto* many = std::get_if<std::vector<GUID>>(&attribute.value)) {
                    for (const GUID& target : *many)
                        if (!ids_.Find(target))
                            return false;
                }
            }
        return true;
    }

    const Catalogue& catalogue_;
    xmlParserCtxtPtr parser_;
    FileContents read_;
    // The objects read by their ids, each named by its place in the list counted from 1: the list moves
    // as it grows.
    struct IdOfPlace {
        const StoreVector<FileObject>* objects;
        const GUID& operator()(uint32_t place) const { return (*objects)[place - 1].id; }
    };
    // Holds a pointer to this reader's own read_, so copying or moving the reader would leave the
    // index looking into the old one.
    HashedIndex<uint32_t, IdOfPlace> ids_{IdOfPlace{&read_.objects}};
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
    std::vector<Attribute> values_; // of the object being read
};

void OnStart(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaces,
             const xmlChar**, int count, int, const xmlChar** attributes) {
    FastReader::Of(context).Start(name, prefix, uri, namespaces, count, attributes);
}

void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    FastReader::Of(context).End();
}

// Also serves ignorable whitespace, so blanks count towards the run and a string made of blanks
// keeps them.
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
// libxml2 reports warnings here as well as errors, so even a document that stays well-formed can
// end the fast reading.
void OnError(void* context, xmlErrorPtr) {
    if (context)
        FastReader::Of(context).Stop();
}

struct ParserDeleter {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};

// The text as the parser reads on, a piece at a time: its own buffer stays small, where a parser of
// the text in memory would first copy it whole.
struct Pieces {
    std::string_view text;
    size_t taken = 0;
};

// Returns 0 once the text is used up, which the parser takes as the end of input. With 10000 bytes
// of text and a buffer of 4000, the calls give 4000, 4000, 2000 and 0.
int NextPiece(void* context, char* buffer, int length) {
    auto& pieces = *static_cast<Pieces*>(context);
    const size_t count =
        std::min(static_cast<size_t>(std::max(length, 0)), pieces.text.size() - pieces.taken);
    std::memcpy(buffer, pieces.text.data() + pieces.taken, count);
    pieces.taken += count;
    return static_cast<int>(count);
}

} // namespace

bool ReadStoreFileFast(std::string_view text, const Catalogue& catalogue, FileContents& contents) {
    xmlSAXHandler handler;
    // Handlers left null are skipped by libxml2, so events not assigned below pass without a call.
    std::memset(&handler, 0, sizeof handler);
    // Without this mark libxml2 would not use the namespace-aware element callbacks or the
    // structured error handler.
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
    Pieces pieces{text};
    // With no user data given, libxml2 passes the parser itself to the callbacks, which is what
    // FastReader::Of casts from. pieces is declared first so that it outlives the parser reading
    // from it.
    std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(
        xmlCreateIOParserCtxt(nullptr, nullptr, NextPiece, nullptr, &pieces, XML_CHAR_ENCODING_NONE));
    // The handler is copied into the structure the parser already owns, because xmlFreeParserCtxt
    // frees that structure and must not be given a local one.
    if (!parser || !parser->sax)
        return false;
    *parser->sax = handler;
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET);
    // The reader must be in _private before Read starts the parse, since the first callback
    // already looks for it there.
    FastReader reader(catalogue, parser.get());
    parser->_private = &reader;
    return reader.Read(contents);
}

} // namespace obs
