// The machine file: an XML description of the local controllers with what the configuration stores of
// them, the driver's own error texts, the remote systems the host's demo configuration stores and the
// local devices mapped from them. Every value is checked against its field and every count against its
// limit; the first problem refuses the file with its line and field. A document type declaration, and
// with it every entity declaration, refuses the file before anything of it is expanded.
#include "simulation.h"

#include <standin/kernel32.h>
#include <standin/machine_classes.h>

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <sys/stat.h>

namespace quellant {

namespace {

using standin::driver::Board;
using standin::driver::Machine;

// The limits of a machine file.
constexpr long kLargestFile = 1 << 20;
// The counts are enforced by Bound before an element is added: with 399 systems read the 400th is
// still accepted, and the 401st is refused.
constexpr size_t kMostSystems = 400;
constexpr size_t kMostSettingsSets = 32;   // of one controller
constexpr size_t kMostDirectSettings = 64; // settings objects one settings set holds directly
constexpr size_t kMostDrives = 64;         // drive devices on one controller's network
constexpr size_t kMostInformation = 64;    // further board-information values of one controller
constexpr size_t kMostErrorTexts = 1000;
// Counted in bytes, not characters: libxml2 hands out UTF-8, where a letter such as "ü" takes two
// bytes of the 255.
constexpr size_t kLongestText = 255; // names and error texts, in bytes

// The bounds are long long so that ElementReader::Read can compare signed status codes and
// unsigned 32-bit values in one type, without wrapping.
constexpr long long kStatusLowest = LONG_MIN;
constexpr long long kUShortHighest = 0xFFFF;
constexpr long long kULongHighest = 0xFFFFFFFFll;
constexpr ULONG kHighestSettingsType = 12;
// The only attributes a <reference> may name. ReadReference spells both values out in its message,
// so a change here needs one there.
constexpr ULONG kReferenceAttributes[] = {0x20C00017, 0x20C00400};

// A problem of the file, at the line of the element that holds it.
struct Problem {
    // ReadMachineFile puts the parts together as "path:line: field: what", so the text in what
    // continues a sentence that the field begins.
    long line;
    // The attribute at fault, or the element's name when the element itself is refused, as in
    // UnknownElement and Bound.
    std::string field;
    std::string what;
};

std::string NameOf(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// The comparison is exact and case-sensitive: <Controller> does not match "controller".
bool Named(const xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The line of the element's start tag: kept by the parser below, beyond the 65,535 that libxml2's own
// field holds.
long LineOf(const xmlNode* node) {
    // The field holds the line number itself in the shape of a pointer and must never be
    // dereferenced. Lines count from 1, so null means that none was kept, and libxml2's own number
    // is used.
    return node->psvi ? static_cast<long>(reinterpret_cast<intptr_t>(node->psvi)) : xmlGetLineNo(node);
}

// A decimal number, or a hexadecimal one after "0x"; nothing else (no sign but a leading '-', no
// spaces, no octal).
std::optional<long long> ParseNumber(const std::string& text) {
    // 2^40 lies above the highest limit, 0xFFFFFFFF, and its negative lies below the lowest
    // status, so a number held at this value fails each range check that Read makes.
    constexpr unsigned long long kBeyondEveryRange = 1ull << 40;
    const bool negative = !text.empty() && text[0] == '-';
    const size_t start = negative ? 1 : 0;
    // The start is at most the text's length, even for "" and "-", so compare does not throw here.
    const bool hexadecimal = text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0;
    const size_t digits = start + (hexadecimal ? 2 : 0);
    // Refuses a text without digits: "", "-", "0x" and "-0x".
    if (digits == text.size())
        return std::nullopt;
    const unsigned base = hexadecimal ? 16 : 10;
    // For "-0x1F" the digits begin at index 3, the value goes 0, 1, 31, and the result is -31.
    unsigned long long value = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hexadecimal && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hexadecimal && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        // Beyond every field's range, a number stays there however long it goes on.
        value = std::min(value * base + digit, kBeyondEveryRange);
    }
    // The value is made signed before it is negated. At 2^40 or less it fits long long either way.
    return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

// Reads the attributes of one element. An optional field that is absent leaves its target alone, a
// required one must be there and not empty, and each violation is thrown as a Problem with the
// element's line. The reader does not own the node, so the document must outlive it.
class ElementReader {
public:
    ElementReader(const xmlNode* node, std::initializer_list<const char*> fields) : m_node(node) {
        // An attribute outside the list refuses the file, so a misspelt optional field is reported
        // instead of silently leaving the default. A new field must therefore be added to the list
        // as well as read.
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            if (std::find_if(fields.begin(), fields.end(), [&](const char* field) {
                    return std::strcmp(field, reinterpret_cast<const char*>(attribute->name)) == 0;
                }) == fields.end())
                Fail(reinterpret_cast<const char*>(attribute->name),
                     "is not a field of <" + NameOf(node) + ">");
    }

    long Line() const { return LineOf(m_node); }

    // True for an empty value too; callers use it to tell a field that was given from one that was
    // left out.
    bool Has(const char* field) const { return xmlHasProp(m_node, BAD_CAST field) != nullptr; }
    // The field's text, at most kLongestText bytes.
    std::optional<std::string> Text(const char* field) const {
        // xmlGetProp returns a copy that the caller must release with xmlFree; the unique_ptr does
        // so also when Fail throws below.
        std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlGetProp(m_node, BAD_CAST field), xmlFree);
        // Null means that the attribute is absent. An empty one comes back as an empty string,
        // which lets callers apply defaults to absent fields only.
        if (!value)
            return std::nullopt;
        std::string text(reinterpret_cast<const char*>(value.get()));
        if (text.size() > kLongestText)
            Fail(field, "is longer than " + std::to_string(kLongestText) + " bytes");
        return text;
    }
    std::string RequiredText(const char* field) const {
        std::optional<std::string> text = Text(field);
        // An empty value counts as missing here, unlike in Text.
        if (!text || text->empty())
            Fail(field, "is missing");
        return *text;
    }

    // A decimal or 0x-prefixed hexadecimal number within [lowest, highest].
    template <class Number>
    void Read(const char* field, Number& target, long long lowest, long long highest) const {
        std::optional<std::string> text = Text(field);
        // An absent field leaves the target as the caller set it, so the defaults are those of the
        // structure being filled.
        if (!text)
            return;
        const std::optional<long long> value = ParseNumber(*text);
        if (!value)
            Fail(field, "\"" + *text + "\" is not a number");
        // The range is checked before the value is narrowed: 0x1FFFF for a 16-bit field is refused
        // here, where the cast alone would have stored 0xFFFF.
        if (*value < lowest || *value > highest)
            Fail(field, *text + " is not " + std::to_string(lowest) + " to " + std::to_string(highest));
        target = static_cast<Number>(*value);
    }
    template <class Number> Number Required(const char* field, long long lowest, long long highest) const {
        // Called for its check only. Read would skip an absent field without a word, and the
        // caller would get 0.
        RequiredText(field);
        Number value{};
        Read(field, value, lowest, highest);
        return value;
    }
    void ReadFlag(const char* field, bool& target) const {
        std::optional<std::string> text = Text(field);
        if (!text)
            return;
        // Only these two lowercase words count; "Yes", "1" and an empty value are refused.
        if (*text != "yes" && *text != "no")
            Fail(field, "\"" + *text + "\" is neither yes nor no");
        target = *text == "yes";
    }
    // A class of the list, by its keyword.
    const standin::machine::StoredClass&
    ClassOf(const char* field, std::span<const standin::machine::StoredClass> classes) const {
        // The result refers into the caller's list, so that list must live for as long as the
        // reference is used.
        const std::string keyword = RequiredText(field);
        std::string known;
        for (const standin::machine::StoredClass& cls : classes) {
            if (keyword == cls.keyword)
                return cls;
            // Collects the keywords passed over so far; after a search without a match it holds
            // the whole list for the message.
            known += (known.empty() ? "" : ", ") + std::string(cls.keyword);
        }
        Fail(field, "\"" + keyword + "\" is none of " + known);
    }

    // Ends the reading of the whole file: nothing in between catches the Problem before
    // ReadMachineFile turns it into the error text. Being noreturn, it lets functions such as
    // ClassOf end without a return value.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw Problem{Line(), field, what};
    }

private:
    const xmlNode* m_node;
};

// Gives the child elements in document order. Text, blanks and comments between them are passed
// over without a complaint.
std::vector<const xmlNode*> Elements(const xmlNode* parent) {
    std::vector<const xmlNode*> elements;
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            elements.push_back(child);
    return elements;
}

// Puts the child's name where an attribute's name usually stands, so the message reads "axes: is
// no element of <machine>".
[[noreturn]] void UnknownElement(const xmlNode* node, const xmlNode* parent) {
    throw Problem{LineOf(node), NameOf(node), "is no element of <" + NameOf(parent) + ">"};
}

// Refuses the element when its list has reached the limit.
void Bound(size_t count, size_t limit, const xmlNode* node, const std::string& what) {
    // The count is the number of entries already stored, so this has to run before the new one is
    // added.
    if (count >= limit)
        throw Problem{LineOf(node), NameOf(node),
                      "is one more than the " + std::to_string(limit) + " " + what + " a machine file holds"};
}

// The lists of the settings items every settings class table can place directly.
std::vector<standin::machine::StoredClass> SettingsClasses() {
    std::vector<standin::machine::StoredClass> classes(std::begin(standin::machine::kBoardAxisSettings),
                                                       std::end(standin::machine::kBoardAxisSettings));
    // Only the first of the software controller's settings classes joins the list.
    classes.push_back(standin::machine::kSoftwareAxisSettings[0]);
    return classes;
}

// Every class a reference of a controller may lead to.
std::vector<standin::machine::StoredClass> ReferenceClasses() {
    std::vector<standin::machine::StoredClass> classes = SettingsClasses();
    // The settings classes come first. ClassOf returns the first class whose keyword matches, so
    // the order would decide if two shared a keyword.
    classes.insert(classes.end(), std::begin(standin::machine::kAxisClasses),
                   std::end(standin::machine::kAxisClasses));
    return classes;
}

standin::driver::Firmware FirmwareOf(const ElementReader& reader) {
    // The default stands in for an absent field only; firmware="" matches no state and is refused.
    const std::string text = reader.Text("firmware").value_or("current");
    constexpr std::pair<const char*, standin::driver::Firmware> kStates[] = {
        {"current", standin::driver::Firmware::Current},
        {"update-advised", standin::driver::Firmware::UpdateAdvised},
        {"update-required", standin::driver::Firmware::UpdateRequired},
        {"wrong", standin::driver::Firmware::Wrong},
    };
    for (const auto& [name, state] : kStates)
        if (text == name)
            return state;
    // The message lists the states by hand and has to follow any change to kStates.
    reader.Fail("firmware", "\"" + text + "\" is none of current, update-advised, update-required, wrong");
}

standin::driver::ControllerError ReadError(const xmlNode* node) {
    ElementReader reader(node, {"code", "command", "resource"});
    standin::driver::ControllerError error;
    // The code must be given and may be 0 but not positive. The command and resource ids are
    // optional and otherwise keep the structure's own defaults.
    error.code = reader.Required<LONG>("code", kStatusLowest, 0);
    reader.Read("command", error.commandId, 0, kUShortHighest);
    reader.Read("resource", error.resourceId, 0, kUShortHighest);
    return error;
}

standin::driver::StoredObject ReadStoredObject(const ElementReader& reader,
                                               std::span<const standin::machine::StoredClass> classes,
                                               const char* classField) {
    // The field with the keyword differs by caller: "category" for an object in a settings set,
    // "class" for a reference.
    const standin::machine::StoredClass& cls = reader.ClassOf(classField, classes);
    // Starts with number 0 and the class's own name, which stay in force for fields the element
    // leaves out.
    standin::driver::StoredObject object{cls.cls, cls.numberAttribute, 0, cls.name};
    reader.Read("number", object.number, 0, 30);
    // An explicit name="" is kept as an empty name; only an absent one falls back to the class's
    // name.
    object.name = reader.Text("name").value_or(cls.name);
    return object;
}

// The members keep the order of the file, axes and settings mixed. The software flag decides
// whether an axis may have a "class" or a "kind".
standin::driver::SettingsSet ReadSettingsSet(const xmlNode* node, bool software) {
    ElementReader reader(node, {"name", "current"});
    standin::driver::SettingsSet set;
    set.name = reader.RequiredText("name");
    reader.ReadFlag("current", set.current);
    // The axis numbers seen so far. Besides finding duplicates, its size tells how many members of
    // the set are axes.
    std::set<int> numbers;
    const std::vector<standin::machine::StoredClass> settingsClasses = SettingsClasses();
    for (const xmlNode* child : Elements(node)) {
        if (Named(child, "axis")) {
            ElementReader axisReader(child, {"number", "name", "kind", "class"});
            standin::driver::SettingsAxis axis;
            axis.number = axisReader.Required<int>("number", 0, 30);
            // With numbers from 0 to 30 and no duplicates, a set can hold at most 31 axes, so they
            // need no Bound of their own.
            if (!numbers.insert(axis.number).second)
                axisReader.Fail("number",
                                std::to_string(axis.number) + " is listed twice in the settings set");
            // An axis numbered 3 without a name is called "Axis 3".
            axis.name = axisReader.Text("name").value_or("Axis " + std::to_string(axis.number));
            // The presence of the field is what counts: a kind within the range is refused here
            // too, before its value is read.
            if (software && axisReader.Has("kind"))
                axisReader.Fail("kind", "a software controller's axes are no settings containers");
            if (!software && axisReader.Has("class"))
                axisReader.Fail("class", "only a software controller's axes have a class");
            axisReader.Read("kind", axis.containerKind, 0, kHighestSettingsType);
            // Without the field the axis keeps the class that SettingsAxis starts with.
            if (axisReader.Has("class"))
                axis.axisClass = axisReader.ClassOf("class", standin::machine::kAxisClasses).cls;
            set.members.push_back(axis);
        } else if (Named(child, "settings")) {
            // Each axis adds one member and one number, so the difference is the count of settings
            // objects: 5 members with 3 axes make 2.
            Bound(set.members.size() - numbers.size(), kMostDirectSettings, child,
                  "settings of a settings set");
            set.members.push_back(ReadStoredObject(ElementReader(child, {"category", "number", "name"}),
                                                   settingsClasses, "category"));
        } else {
            UnknownElement(child, node);
        }
    }
    return set;
}

void ReadReference(const xmlNode* node, standin::driver::StoredController& stored) {
    ElementReader reader(node, {"attribute", "class", "number", "name"});
    const ULONG attribute = reader.Required<ULONG>("attribute", 0, kULongHighest);
    // The value is compared after parsing, so the attribute may be written in decimal as well.
    if (std::find(std::begin(kReferenceAttributes), std::end(kReferenceAttributes), attribute) ==
        std::end(kReferenceAttributes))
        reader.Fail("attribute", "is neither 0x20C00017 nor 0x20C00400");
    // Each attribute may be given once, and two are allowed, so a controller has at most two
    // references.
    for (const standin::driver::ControllerReference& given : stored.references)
        if (given.attribute == attribute)
            reader.Fail("attribute", "is given twice");
    // The temporary class list lives until this statement ends, which covers the whole of
    // ReadStoredObject with the reference it takes into the list.
    stored.references.push_back({attribute, ReadStoredObject(reader, ReferenceClasses(), "class")});
}

// Adds one child element to the board. The parent serves only for the message about an unknown
// element; board.type must already be set, because a settings set is read according to it.
void ReadBoardElement(const xmlNode* node, const xmlNode* parent, Board& board) {
    if (Named(node, "information")) {
        Bound(board.information.size(), kMostInformation, node, "information values of a controller");
        ElementReader reader(node, {"id", "value"});
        const ULONG id = reader.Required<ULONG>("id", 0, kULongHighest);
        board.information[id] = reader.Required<ULONG>("value", 0, kULongHighest);
    } else if (Named(node, "axis")) {
        ElementReader reader(node, {"number", "status"});
        standin::driver::Axis axis;
        axis.number = reader.Required<int>("number", 0, 30);
        // An axis may have a status of 0 or a negative code; without the field it keeps the
        // default of the Axis structure.
        reader.Read("status", axis.status, kStatusLowest, 0);
        board.axes.push_back(axis);
    } else if (Named(node, "drive")) {
        Bound(board.drives.size(), kMostDrives, node, "drives of a controller");
        ElementReader reader(node, {"type", "id", "axis", "name", "present"});
        standin::driver::Drive drive;
        drive.type = reader.Required<ULONG>("type", 0, kULongHighest);
        drive.id = reader.Required<ULONG>("id", 0, kULongHighest);
        // A drive's axis is optional, while its type and id have to be given.
        reader.Read("axis", drive.axis, 0, 30);
        drive.name = reader.Text("name").value_or("");
        reader.ReadFlag("present", drive.present);
        board.drives.push_back(drive);
    } else if (Named(node, "pending-error")) {
        board.pendingError = ReadError(node);
    } else if (Named(node, "defaults-error")) {
        board.defaultsError = ReadError(node);
    } else if (Named(node, "init-failure")) {
        ElementReader reader(node, {"attribute", "status"});
        const ULONG attribute = reader.Required<ULONG>("attribute", 0, kULongHighest);
        // Checked beforehand because the assignment below would overwrite the earlier status
        // without notice.
        if (board.failingAttributes.count(attribute))
            reader.Fail("attribute", std::to_string(attribute) + " is listed twice");
        // The highest status is -1: 0 means success to the driver and could not describe a
        // failure.
        board.failingAttributes[attribute] = reader.Required<LONG>("status", kStatusLowest, -1);
    } else if (Named(node, "settings-set")) {
        auto& sets = board.stored.settingsSets;
        // The list comes into being with the first <settings-set>, so a controller without any
        // stays distinguishable from one with a list.
        if (!sets)
            sets.emplace();
        Bound(sets->size(), kMostSettingsSets, node, "settings sets of a controller");
        // The set is read in full before it is compared with the others, so a problem inside it is
        // reported ahead of a clash of names.
        standin::driver::SettingsSet set =
            ReadSettingsSet(node, board.type == standin::driver::kSoftwareController);
        // Set names must differ exactly, upper and lower case counting as different, and at most
        // one set may be current. None has to be.
        for (const standin::driver::SettingsSet& other : *sets) {
            if (other.name == set.name)
                throw Problem{LineOf(node), "name", set.name + " is the name of another settings set"};
            if (other.current && set.current)
                throw Problem{LineOf(node), "current", "another settings set is the current one"};
        }
        sets->push_back(std::move(set));
    } else if (Named(node, "reference")) {
        ReadReference(node, board.stored);
    } else {
        UnknownElement(node, parent);
    }
}

// The fields of a controller, local or remote; a remote one also has its axis count and stored state.
Board ReadBoard(const xmlNode* node, bool remote, LONG* state = nullptr) {
    ElementReader reader(node,
                         {"id", "type", "name", "family", "level", "firmware", "virtual", "status-register",
                          "status", "kind", "axis-limit", "memory-manager", "defaults-reads", "io-base",
                          "interrupt", "enabled", "type-stored", "axes", "state"});
    // Both fields are in the reader's list for local controllers as well, so that this check can
    // say where they belong instead of calling them unknown.
    if (!remote)
        for (const char* field : {"axes", "state"})
            if (reader.Has(field))
                reader.Fail(field, "is a field of a remote system's controller only");
    Board board;
    board.id = reader.Required<int>("id", 1, standin::driver::kBoardSlots);
    // Read ahead of the child elements and of "axes", which both depend on whether this is a
    // software controller.
    board.type = reader.Required<ULONG>("type", 0, kULongHighest);
    board.name = reader.Text("name").value_or("");
    reader.Read("family", board.family, 0, kULongHighest);
    reader.Read("level", board.level, 0, 0xFF);
    board.firmware = FirmwareOf(reader);
    reader.ReadFlag("virtual", board.isVirtual);
    reader.Read("status-register", board.statusRegister, 0, kUShortHighest);
    reader.Read("status", board.statusRead, kStatusLowest, 0);
    // Assigned only when the field is given, so a board without it keeps the initial value of
    // kind.
    if (reader.Has("kind"))
        board.kind = reader.Required<ULONG>("kind", 0, kULongHighest);
    reader.Read("axis-limit", board.axisLimit, 0, 30);
    reader.ReadFlag("memory-manager", board.memoryManager);
    reader.Read("defaults-reads", board.defaultsReads, 1, 100);
    reader.Read("io-base", board.ioBase, 0, kUShortHighest);
    reader.Read("interrupt", board.interrupt, 0, kUShortHighest);
    reader.ReadFlag("enabled", board.stored.enabled);
    reader.ReadFlag("type-stored", board.stored.typeStored);
    // Takes the whole signed range, positive values included, unlike the status fields that end at
    // 0. Local controllers pass no target.
    if (state)
        reader.Read("state", *state, kStatusLowest, LONG_MAX);
    for (const xmlNode* child : Elements(node))
        ReadBoardElement(child, node, board);
    // A remote controller's axis count gives a plug-in board the axes 1 to N, a software controller
    // drives bound to them.
    if (reader.Has("axes")) {
        // The short form and the elements exclude each other, even with axes="0". The children
        // have been read by now, so both lists are complete.
        if (!board.axes.empty() || !board.drives.empty())
            reader.Fail("axes", "is given besides <axis> or <drive> elements");
        // With axes="3" a plug-in board gets axes 1, 2 and 3, and a software controller gets
        // drives with ids 1 to 3 on those axes. A count of 0 adds nothing.
        const int axes = reader.Required<int>("axes", 0, 30);
        for (int number = 1; number <= axes; ++number)
            if (board.type == standin::driver::kSoftwareController)
                board.drives.push_back({.id = static_cast<ULONG>(number), .axis = number});
            else
                board.axes.push_back({.number = number});
    }
    // Runs last so that it judges the finished board, including the axes or drives that the count
    // above has added.
    if (std::string problem = CheckBoard(board); !problem.empty()) {
        // CheckBoard has to answer in the form "field: what"; the text is split at the first ": "
        // so that the problem gets its field and this element's line.
        const size_t colon = problem.find(": ");
        reader.Fail(problem.substr(0, colon), problem.substr(colon + 2));
    }
    return board;
}

// Store configurations are named case-insensitively, and "local" is the local system's.
std::string Folded(std::string name) {
    // Only A to Z are changed, whatever the locale; the bytes of other UTF-8 letters stay as they
    // are, so "Ä" and "ä" remain different names.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return name;
}

standin::driver::RemoteSystem ReadSystem(const xmlNode* node) {
    ElementReader reader(node, {"name", "password-sha256"});
    standin::driver::RemoteSystem system;
    system.name = reader.RequiredText("name");
    // Refuses "LOCAL" and "Local" as well. ReadMachine and CheckMapped fold names in the same way,
    // so the three agree on what the same name is.
    if (Folded(system.name) == "local")
        reader.Fail("name", system.name + " is the local system's name");
    system.passwordDigest = reader.Text("password-sha256").value_or("");
    // The digest may be absent or empty. Otherwise it has the length of a SHA-256 value, 32 bytes
    // written as 64 digits, in either case.
    if (!system.passwordDigest.empty() &&
        (system.passwordDigest.size() != 64 ||
         system.passwordDigest.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos))
        reader.Fail("password-sha256", "is not 64 hexadecimal digits");
    // IDs must be unique within one system only; two systems may each have a controller 1.
    std::set<int> ids;
    for (const xmlNode* child : Elements(node)) {
        if (!Named(child, "controller"))
            UnknownElement(child, node);
        standin::driver::RemoteController controller;
        controller.board = ReadBoard(child, true, &controller.state);
        if (!ids.insert(controller.board.id).second)
            throw Problem{LineOf(child), "id",
                          std::to_string(controller.board.id) + " is listed twice in the system"};
        system.controllers.push_back(std::move(controller));
    }
    return system;
}

// A mapped device together with the line of its element, because its references are checked only
// after the whole file has been read.
struct MappedElement {
    standin::driver::MappedDevice device;
    long line;
};

MappedElement ReadMapped(const xmlNode* node) {
    ElementReader reader(node, {"id", "system", "controller", "name", "type-stored"});
    standin::driver::MappedDevice device;
    device.id = reader.Required<int>("id", 1, standin::driver::kBoardSlots);
    // Only the form of the fields is checked here. Whether the system and its controller exist is
    // left to CheckMapped.
    device.system = reader.RequiredText("system");
    device.controller = reader.Required<int>("controller", 1, standin::driver::kBoardSlots);
    device.name = reader.Text("name").value_or("");
    reader.ReadFlag("type-stored", device.typeStored);
    return {device, reader.Line()};
}

// A mapped device takes a local board ID of its own and stands for a controller the file describes.
void CheckMapped(const Machine& machine, const std::vector<MappedElement>& mapped) {
    // Begins with the IDs of the local controllers and then takes in each mapped device, so one
    // insertion finds a clash with either kind.
    std::set<int> ids;
    for (const Board& board : machine.boards)
        ids.insert(board.id);
    for (const MappedElement& element : mapped) {
        const standin::driver::MappedDevice& device = element.device;
        if (!ids.insert(device.id).second)
            throw Problem{element.line, "id",
                          std::to_string(device.id) + " is another local device's board ID"};
        // The system is found whatever the case of its name: a device may say "cell-a" for a
        // system called "Cell-A".
        const auto system =
            std::find_if(machine.remoteSystems.begin(), machine.remoteSystems.end(),
                         [&](const auto& remote) { return Folded(remote.name) == Folded(device.system); });
        if (system == machine.remoteSystems.end())
            throw Problem{element.line, "system", device.system + " is no remote system of the file"};
        // The controller has to belong to the very system the device names; the same ID in another
        // system does not count.
        if (std::none_of(system->controllers.begin(), system->controllers.end(),
                         [&](const auto& controller) { return controller.board.id == device.controller; }))
            throw Problem{element.line, "controller",
                          std::to_string(device.controller) + " is no controller of " + system->name};
    }
}

// Builds the machine in one pass over the root's children, which may come in any order, and then
// checks what refers across elements. A Problem thrown on the way discards all that was read.
Machine ReadMachine(const xmlNode* root) {
    if (!Named(root, "machine"))
        throw Problem{LineOf(root), NameOf(root), "is not <machine>"};
    // The temporary reader exists for its constructor alone: with an empty field list, any
    // attribute on <machine> is refused.
    ElementReader(root, {});
    Machine machine;
    std::set<int> ids;
    std::set<std::string> systems;
    std::vector<MappedElement> mapped;
    for (const xmlNode* node : Elements(root)) {
        if (Named(node, "controller")) {
            machine.boards.push_back(ReadBoard(node, false));
            // Unique IDs between 1 and kBoardSlots also limit the number of local controllers, so
            // no Bound is needed for them.
            if (!ids.insert(machine.boards.back().id).second)
                throw Problem{LineOf(node), "id",
                              std::to_string(machine.boards.back().id) + " is listed twice"};
        } else if (Named(node, "system")) {
            Bound(machine.remoteSystems.size(), kMostSystems, node, "remote systems");
            machine.remoteSystems.push_back(ReadSystem(node));
            if (!systems.insert(Folded(machine.remoteSystems.back().name)).second)
                throw Problem{LineOf(node), "name", machine.remoteSystems.back().name + " is listed twice"};
        } else if (Named(node, "error")) {
            Bound(machine.errorTexts.size(), kMostErrorTexts, node, "error texts");
            ElementReader reader(node, {"code", "text"});
            // The right side of an assignment is evaluated first, so the text is read before the
            // code, and an element without either is reported for its text. Codes end at -1
            // because 0 is success.
            machine.errorTexts[reader.Required<LONG>("code", kStatusLowest, -1)] =
                reader.RequiredText("text");
        } else if (Named(node, "mapped")) {
            mapped.push_back(ReadMapped(node));
        } else {
            UnknownElement(node, root);
        }
    }
    // Has to wait for the end of the loop: a <mapped> element may stand before the controller and
    // the system it refers to.
    CheckMapped(machine, mapped);
    for (const MappedElement& element : mapped)
        machine.mappedDevices.push_back(element.device);
    return machine;
}

// What the parser met that refuses the file before the document is read.
struct ParseState {
    // 0 means that no declaration was met, so a line that is recorded must be at least 1.
    long declarationLine = 0;
};

// Each element keeps the line of its start tag in its psvi field, which nothing else of the reader
// uses.
void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                  const xmlChar** attributes) {
    // libxml2's own handler has to run first: it creates the node and makes it parser->node, which
    // is given its line below.
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                          defaulted, attributes);
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    // The node can be null if the handler could not create it, for instance when memory ran out.
    if (parser->node && parser->input)
        parser->node->psvi = reinterpret_cast<void*>(static_cast<intptr_t>(parser->input->line));
}

// A document type declaration stops the parse: a machine file declares no entities. Its line is that of
// the declaration's end, before the blanks the parser has skipped after it.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    long line = parser->input ? parser->input->line : 0;
    if (parser->input && parser->input->cur && parser->input->base)
        for (const xmlChar* at = parser->input->cur; at > parser->input->base && std::isspace(at[-1]); --at)
            line -= at[-1] == '\n';
    // The state comes from ReadMachineFile, which must set _private before the parse starts. The
    // lower limit of 1 keeps the line from looking like "no declaration".
    static_cast<ParseState*>(parser->_private)->declarationLine = std::max(line, 1L);
    xmlStopParser(parser);
}

// For problems of the file as a whole, which have no line or field to name.
std::string FileProblem(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

} // namespace

} // namespace quellant

namespace standin::driver {

// Returns the machine, or nothing with one message in *error; error may be null if the caller
// needs no text. On success *error is left untouched.
std::optional<Machine> ReadMachineFile(const std::string& windowsPath, std::string* error) {
    auto refuse = [&](const std::string& text) -> std::optional<Machine> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    // The file is opened under the POSIX path, while the messages show the path as the caller gave
    // it.
    const std::string posixPath = ToPosixPath(windowsPath);
    struct stat info {};
    // Directories, pipes and devices are refused along with files that do not exist.
    if (stat(posixPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(quellant::FileProblem(windowsPath, "cannot be read"));
    // Checked before the parser reads anything. A file of exactly 1,048,576 bytes is still
    // accepted.
    if (info.st_size > quellant::kLargestFile)
        return refuse(quellant::FileProblem(windowsPath, "is larger than 1 MiB"));
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(),
                                                                        xmlFreeParserCtxt);
    if (!parser)
        return refuse(quellant::FileProblem(windowsPath, "cannot be parsed"));
    quellant::ParseState state;
    // The handlers receive only the parser context, so this is how RefuseDocumentType reaches the
    // state. It must be set before xmlCtxtReadFile runs.
    parser->_private = &state;
    // Both handlers are replaced in this parser's own table, so other users of libxml2 in the
    // process keep theirs.
    parser->sax->startElementNs = quellant::StartElement;
    parser->sax->internalSubset = quellant::RefuseDocumentType;
    // The options forbid network access and keep libxml2 from printing its messages, which are
    // fetched from the context below instead. The document is declared after the parser and
    // therefore freed before it.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlCtxtReadFile(parser.get(), posixPath.c_str(), nullptr,
                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES),
        xmlFreeDoc);
    // Tested before the document, because the stopped parse may yield none, and the message about
    // XML syntax would then hide the real reason.
    if (state.declarationLine)
        return refuse(windowsPath + ":" + std::to_string(state.declarationLine) +
                      ": DOCTYPE: a machine file has no document type or entity declarations");
    if (!document) {
        const xmlError* xml = xmlCtxtGetLastError(parser.get());
        const std::string message = xml && xml->message ? xml->message : "is not well-formed XML\n";
        // Cuts the newlines that end libxml2's messages. If a message held nothing else, npos + 1
        // wraps to 0 and the text is empty.
        return refuse(windowsPath + ":" + std::to_string(xml ? xml->line : 0) +
                      ": xml: " + message.substr(0, message.find_last_not_of('\n') + 1));
    }
    try {
        // A document that was parsed without error has a root element, so ReadMachine can look at
        // its name at once.
        return quellant::ReadMachine(xmlDocGetRootElement(document.get()));
    } catch (const quellant::Problem& found) {
        // Gives, for example, "C:\machine.xml:12: id: 3 is listed twice". Other exceptions, such
        // as a failed allocation, pass through to the caller.
        return refuse(windowsPath + ":" + std::to_string(found.line) + ": " + found.field + ": " +
                      found.what);
    }
}

} // namespace standin::driver
