/*
 * Cuts a store file down to the objects that can be reached from given roots and saves it to the
 * same path. TrimObjectFile parses the file into a libxml2 tree and drives Trim in a fixed order:
 * Index maps ids to nodes, Reach follows references and marks what is taken, and Rewrite uses both
 * to reorder the tree and remove the rest. The nodes belong to the document throughout, except
 * while Rewrite has them unlinked.
 */
#include "object_file_trim.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace ombrio {

namespace {

constexpr BYTE kReferenceType = 0x20;
constexpr BYTE kReferenceArrayType = 0xEE;

// Compares raw bytes, which differs from the order of the GUIDs' text. That is enough for lookups,
// and the file's order comes from Reach instead.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

struct DocumentDeleter {
    void operator()(xmlDocPtr document) const { xmlFreeDoc(document); }
};

bool Named(xmlNodePtr node, const char* name) {
    return node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string Text(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::optional<std::string> Property(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return std::nullopt;
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

// Trims its own copy of the text and then requires the braced form of 38 characters. Blank text
// shrinks to nothing and gives none.
std::optional<GUID> ParseGuid(std::string text) {
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    if (text.size() != 38)
        return std::nullopt;
    // One more than the text, so that the string ends in the null CLSIDFromString needs.
    wchar_t wide[39] = {};
    std::copy(text.begin(), text.end(), wide);
    GUID id;
    if (FAILED(CLSIDFromString(wide, &id)))
        return std::nullopt;
    return id;
}

std::optional<ULONG> AttributeOf(xmlNodePtr node) {
    auto text = Property(node, "id");
    if (!text || text->size() != 10 || text->compare(0, 2, "0x") != 0)
        return std::nullopt;
    char* end = nullptr;
    unsigned long value = std::strtoul(text->c_str() + 2, &end, 16);
    // strtoul stops at the first character that is no hex digit, so anything short of the end
    // means a malformed id.
    if (*end != '\0')
        return std::nullopt;
    return static_cast<ULONG>(value);
}

// The top byte of an attribute id is its type: 0x20000001 gives 0x20, a single reference.
BYTE TypeOf(ULONG attribute) {
    return static_cast<BYTE>(attribute >> 24);
}

// The reference values of an attribute element: the targets and the nodes that name them.
std::vector<std::pair<GUID, xmlNodePtr>> Targets(xmlNodePtr value, BYTE type) {
    // A single reference is paired with the attribute element itself, a list entry with its `to`
    // child; DropForeignReferences tells them apart by this. Text that is no GUID, such as that of
    // an empty reference, is passed over without an error.
    std::vector<std::pair<GUID, xmlNodePtr>> targets;
    if (type == kReferenceType) {
        if (auto target = ParseGuid(Text(value)))
            targets.emplace_back(*target, value);
    } else if (type == kReferenceArrayType) {
        for (xmlNodePtr entry = value->children; entry; entry = entry->next)
            if (Named(entry, "to"))
                if (auto target = ParseGuid(Text(entry)))
                    targets.emplace_back(*target, entry);
    }
    return targets;
}

class Trim {
public:
    Trim(bool follow, const std::vector<ULONG>& excluded) : follow_(follow), excluded_(excluded) {}

    // Fails on a wrong root, an object without a readable id, or an id that occurs twice. Other
    // elements, such as components, are not indexed and so stay where they are in Rewrite.
    bool Index(xmlNodePtr root) {
        if (!root || !Named(root, "obsData"))
            return false;
        for (xmlNodePtr node = root->children; node; node = node->next)
            if (Named(node, "object")) {
                auto id = Property(node, "id");
                auto guid = id ? ParseGuid(*id) : std::nullopt;
                if (!guid || !objects_.emplace(*guid, node).second)
                    return false;
            }
        return true;
    }

    // The objects taken, in the order reached.
    std::vector<GUID> Reach(const std::vector<GUID>& roots) {
        // Goes breadth first from the roots. Without follow_, the roots that the file holds are
        // the whole result.
        std::vector<GUID> order;
        std::deque<GUID> pending(roots.begin(), roots.end());
        while (!pending.empty()) {
            GUID id = pending.front();
            pending.pop_front();
            auto found = objects_.find(id);
            // Ids the file does not hold are ignored, and an id already taken is not visited
            // again, which ends cycles: with A and B referring to each other, root A gives A, B.
            if (found == objects_.end() || !taken_.insert(id).second)
                continue;
            order.push_back(id);
            if (!follow_)
                continue;
            for (xmlNodePtr value = found->second->children; value; value = value->next)
                if (auto attribute = Followed(value))
                    for (const auto& target : Targets(value, TypeOf(*attribute)))
                        pending.push_back(target.first);
        }
        return order;
    }

    // Writes the taken objects in order and drops what names an object left out.
    void Rewrite(xmlNodePtr root, const std::vector<GUID>& order) {
        // Every object is unlinked, even those that stay, so that adding them back puts them in
        // the order of Reach behind the remaining children. Pointers to freed nodes stay in
        // objects_, so after this loop just the ids in `order` may be looked up.
        for (auto& [id, node] : objects_) {
            xmlUnlinkNode(node);
            if (!taken_.count(id))
                xmlFreeNode(node);
        }
        for (const GUID& id : order) {
            xmlNodePtr node = objects_.at(id);
            DropForeignReferences(node);
            xmlAddChild(root, node);
        }
    }

private:
    // Excluded attributes do not pull their targets in. They are still cleaned by
    // DropForeignReferences, which does not consult excluded_.
    std::optional<ULONG> Followed(xmlNodePtr value) const {
        if (value->type != XML_ELEMENT_NODE)
            return std::nullopt;
        auto attribute = AttributeOf(value);
        if (!attribute || std::find(excluded_.begin(), excluded_.end(), *attribute) != excluded_.end())
            return std::nullopt;
        return attribute;
    }

    void DropForeignReferences(xmlNodePtr node) {
        for (xmlNodePtr value = node->children; value; value = value->next) {
            auto attribute = value->type == XML_ELEMENT_NODE ? AttributeOf(value) : std::nullopt;
            if (!attribute)
                continue;
            // Targets has gathered the nodes beforehand, so removing an entry does not disturb
            // this loop.
            for (const auto& [target, holder] : Targets(value, TypeOf(*attribute))) {
                if (taken_.count(target))
                    continue;
                if (holder == value) {
                    // The element stays with its id but without text, the form of a reference to
                    // nothing.
                    xmlNodeSetContent(value, nullptr);
                } else {
                    // xmlFreeNode does not detach a node from its parent and siblings, so it has
                    // to be unlinked first.
                    xmlUnlinkNode(holder);
                    xmlFreeNode(holder);
                }
            }
        }
    }

    bool follow_;
    // Held by reference: the caller's list has to outlive the Trim.
    const std::vector<ULONG>& excluded_;
    std::map<GUID, xmlNodePtr, GuidLess> objects_;
    std::set<GUID, GuidLess> taken_;
};

} // namespace

HRESULT TrimObjectFile(const std::string& posixPath, const std::vector<GUID>& roots, bool follow,
                       const std::vector<ULONG>& excluded, std::vector<GUID>& kept) {
    // libxml2 is kept from printing errors and from using the network. A missing file and a
    // malformed one both show up as a null document.
    std::unique_ptr<xmlDoc, DocumentDeleter> document(
        xmlReadFile(posixPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document)
        return E_FAIL;
    xmlNodePtr root = xmlDocGetRootElement(document.get());
    Trim trim(follow, excluded);
    if (!trim.Index(root))
        return E_FAIL;
    std::vector<GUID> order = trim.Reach(roots);
    trim.Rewrite(root, order);
    // Answers the number of bytes written, or -1 on failure. `kept` is assigned afterwards, so on
    // each failure path it still holds what the caller put in.
    if (xmlSaveFormatFileEnc(posixPath.c_str(), document.get(), "UTF-8", 1) < 0)
        return E_FAIL;
    kept = std::move(order);
    return S_OK;
}

} // namespace ombrio
