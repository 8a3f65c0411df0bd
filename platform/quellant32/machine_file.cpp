// The machine file: an XML description of the local controllers, the driver's own error texts and the
// remote systems the host's demo configuration stores. Every value is checked against its field; the
// first problem refuses the file with its line and field.
#include "simulation.h"

#include <standin/kernel32.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace quellant {

namespace {

using standin::driver::Board;
using standin::driver::Machine;

constexpr long kLargestFile = 1 << 20;

// A problem of the file, at the line of the element that holds it.
struct Problem {
    long line;
    std::string field;
    std::string what;
};

bool Named(const xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

class ElementReader {
public:
    ElementReader(const xmlNode* node, std::initializer_list<const char*> fields) : m_node(node) {
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
            if (std::find_if(fields.begin(), fields.end(), [&](const char* field) {
                    return std::strcmp(field, reinterpret_cast<const char*>(attribute->name)) == 0;
                }) == fields.end())
                Fail(reinterpret_cast<const char*>(attribute->name), "is not a field of <" + Name() + ">");
    }

    long Line() const { return xmlGetLineNo(m_node); }
    std::string Name() const { return reinterpret_cast<const char*>(m_node->name); }

    std::optional<std::string> Text(const char* field) const {
        std::unique_ptr<xmlChar, decltype(xmlFree)> value(xmlGetProp(m_node, BAD_CAST field), xmlFree);
        if (!value)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(value.get()));
    }
    std::string RequiredText(const char* field) const {
        std::optional<std::string> text = Text(field);
        if (!text || text->empty())
            Fail(field, "is missing");
        return *text;
    }

    // A decimal or 0x-prefixed hexadecimal number within [lowest, highest].
    template <class Number>
    void Read(const char* field, Number& target, long long lowest, long long highest) const {
        std::optional<std::string> text = Text(field);
        if (!text)
            return;
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(text->c_str(), &end, 0);
        if (text->empty() || *end || errno == ERANGE)
            Fail(field, "\"" + *text + "\" is not a number");
        if (value < lowest || value > highest)
            Fail(field, *text + " is not " + std::to_string(lowest) + " to " + std::to_string(highest));
        target = static_cast<Number>(value);
    }
    template <class Number> Number Required(const char* field, long long lowest, long long highest) const {
        RequiredText(field);
        Number value{};
        Read(field, value, lowest, highest);
        return value;
    }
    void ReadFlag(const char* field, bool& target) const {
        std::optional<std::string> text = Text(field);
        if (!text)
            return;
        if (*text != "yes" && *text != "no")
            Fail(field, "\"" + *text + "\" is neither yes nor no");
        target = *text == "yes";
    }

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw Problem{Line(), field, what};
    }

private:
    const xmlNode* m_node;
};

std::vector<const xmlNode*> Elements(const xmlNode* parent) {
    std::vector<const xmlNode*> elements;
    for (const xmlNode* child = parent->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            elements.push_back(child);
    return elements;
}

[[noreturn]] void UnknownElement(const xmlNode* node, const xmlNode* parent) {
    throw Problem{xmlGetLineNo(node), reinterpret_cast<const char*>(node->name),
                  std::string("is no element of <") + reinterpret_cast<const char*>(parent->name) + ">"};
}

constexpr long long kStatusLowest = LONG_MIN;
constexpr long long kUShortHighest = 0xFFFF;
constexpr long long kULongHighest = 0xFFFFFFFFll;

standin::driver::Firmware FirmwareOf(const ElementReader& reader) {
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
    reader.Fail("firmware", "\"" + text + "\" is none of current, update-advised, update-required, wrong");
}

standin::driver::ControllerError ReadError(const xmlNode* node) {
    ElementReader reader(node, {"code", "command", "resource"});
    standin::driver::ControllerError error;
    error.code = reader.Required<LONG>("code", kStatusLowest, 0);
    reader.Read("command", error.commandId, 0, kUShortHighest);
    reader.Read("resource", error.resourceId, 0, kUShortHighest);
    return error;
}

void ReadBoardElement(const xmlNode* node, const xmlNode* parent, Board& board) {
    if (Named(node, "information")) {
        ElementReader reader(node, {"id", "value"});
        const ULONG id = reader.Required<ULONG>("id", 0, kULongHighest);
        board.information[id] = reader.Required<ULONG>("value", 0, kULongHighest);
    } else if (Named(node, "axis")) {
        ElementReader reader(node, {"number", "status"});
        standin::driver::Axis axis;
        axis.number = reader.Required<int>("number", 0, 30);
        reader.Read("status", axis.status, kStatusLowest, 0);
        board.axes.push_back(axis);
    } else if (Named(node, "drive")) {
        ElementReader reader(node, {"type", "id", "axis", "name", "present"});
        standin::driver::Drive drive;
        drive.type = reader.Required<ULONG>("type", 0, kULongHighest);
        drive.id = reader.Required<ULONG>("id", 0, kULongHighest);
        reader.Read("axis", drive.axis, 0, 30);
        drive.name = reader.Text("name").value_or("");
        reader.ReadFlag("present", drive.present);
        board.drives.push_back(drive);
    } else if (Named(node, "pending-error")) {
        board.pendingError = ReadError(node);
    } else if (Named(node, "defaults-error")) {
        board.defaultsError = ReadError(node);
    } else {
        UnknownElement(node, parent);
    }
}

Board ReadBoard(const xmlNode* node) {
    ElementReader reader(node, {"id", "type", "name", "family", "level", "firmware", "virtual",
                                "status-register", "status", "kind", "axis-limit", "memory-manager",
                                "defaults-reads", "io-base", "interrupt"});
    Board board;
    board.id = reader.Required<int>("id", 1, standin::driver::kBoardSlots);
    board.type = reader.Required<ULONG>("type", 0, kULongHighest);
    board.name = reader.Text("name").value_or("");
    reader.Read("family", board.family, 0, kULongHighest);
    reader.Read("level", board.level, 0, 0xFF);
    board.firmware = FirmwareOf(reader);
    reader.ReadFlag("virtual", board.isVirtual);
    reader.Read("status-register", board.statusRegister, 0, kUShortHighest);
    reader.Read("status", board.statusRead, kStatusLowest, 0);
    reader.Read("kind", board.kind, 0, kULongHighest);
    reader.Read("axis-limit", board.axisLimit, 0, 30);
    reader.ReadFlag("memory-manager", board.memoryManager);
    reader.Read("defaults-reads", board.defaultsReads, 1, 100);
    reader.Read("io-base", board.ioBase, 0, kUShortHighest);
    reader.Read("interrupt", board.interrupt, 0, kUShortHighest);
    for (const xmlNode* child : Elements(node))
        ReadBoardElement(child, node, board);
    if (std::string problem = CheckBoard(board); !problem.empty()) {
        const size_t colon = problem.find(": ");
        reader.Fail(problem.substr(0, colon), problem.substr(colon + 2));
    }
    return board;
}

standin::driver::RemoteSystem ReadSystem(const xmlNode* node) {
    ElementReader reader(node, {"name", "password-sha256"});
    standin::driver::RemoteSystem system;
    system.name = reader.RequiredText("name");
    system.passwordDigest = reader.Text("password-sha256").value_or("");
    if (!system.passwordDigest.empty() &&
        (system.passwordDigest.size() != 64 ||
         system.passwordDigest.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos))
        reader.Fail("password-sha256", "is not 64 hexadecimal digits");
    std::set<int> ids;
    for (const xmlNode* child : Elements(node)) {
        if (!Named(child, "controller"))
            UnknownElement(child, node);
        ElementReader controllerReader(child, {"id", "type", "name", "axes", "state"});
        standin::driver::RemoteController controller;
        controller.id = controllerReader.Required<int>("id", 1, standin::driver::kBoardSlots);
        controller.type = controllerReader.Required<ULONG>("type", 0, kULongHighest);
        controller.name = controllerReader.Text("name").value_or("");
        controllerReader.Read("axes", controller.axes, 0, 30);
        controllerReader.Read("state", controller.state, kStatusLowest, LONG_MAX);
        if (!ids.insert(controller.id).second)
            controllerReader.Fail("id", std::to_string(controller.id) + " is listed twice in the system");
        system.controllers.push_back(controller);
    }
    return system;
}

Machine ReadMachine(const xmlNode* root) {
    if (!Named(root, "machine"))
        throw Problem{xmlGetLineNo(root), reinterpret_cast<const char*>(root->name), "is not <machine>"};
    Machine machine;
    std::set<int> ids;
    std::set<std::string> systems;
    for (const xmlNode* node : Elements(root)) {
        if (Named(node, "controller")) {
            machine.boards.push_back(ReadBoard(node));
            if (!ids.insert(machine.boards.back().id).second)
                throw Problem{xmlGetLineNo(node), "id",
                              std::to_string(machine.boards.back().id) + " is listed twice"};
        } else if (Named(node, "system")) {
            machine.remoteSystems.push_back(ReadSystem(node));
            if (!systems.insert(machine.remoteSystems.back().name).second)
                throw Problem{xmlGetLineNo(node), "name",
                              machine.remoteSystems.back().name + " is listed twice"};
        } else if (Named(node, "error")) {
            ElementReader reader(node, {"code", "text"});
            machine.errorTexts[reader.Required<LONG>("code", kStatusLowest, -1)] =
                reader.RequiredText("text");
        } else {
            UnknownElement(node, root);
        }
    }
    return machine;
}

std::string FileProblem(const std::string& path, const std::string& what) {
    return path + ": " + what;
}

} // namespace

} // namespace quellant

namespace standin::driver {

std::optional<Machine> ReadMachineFile(const std::string& windowsPath, std::string* error) {
    auto refuse = [&](const std::string& text) -> std::optional<Machine> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const std::string posixPath = ToPosixPath(windowsPath);
    struct stat info {};
    if (stat(posixPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(quellant::FileProblem(windowsPath, "cannot be read"));
    if (info.st_size > quellant::kLargestFile)
        return refuse(quellant::FileProblem(windowsPath, "is larger than 1 MB"));
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadFile(posixPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        xmlFreeDoc);
    if (!document) {
        const xmlError* xml = xmlGetLastError();
        const std::string message = xml && xml->message ? xml->message : "is not well-formed XML\n";
        return refuse(windowsPath + ":" + std::to_string(xml ? xml->line : 0) +
                      ": xml: " + message.substr(0, message.find_last_not_of('\n') + 1));
    }
    try {
        return quellant::ReadMachine(xmlDocGetRootElement(document.get()));
    } catch (const quellant::Problem& found) {
        return refuse(windowsPath + ":" + std::to_string(found.line) + ": " + found.field + ": " +
                      found.what);
    }
}

} // namespace standin::driver
