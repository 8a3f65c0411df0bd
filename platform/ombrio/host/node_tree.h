// Ombrio's tree of a provider's nodes: node by node it asks the provider for the item objects, keeps
// them, prints what each item shows, and answers the site's requests about them.
#pragma once

#include "menu_entries.h"
#include "text_buffer.h"

#include <obitem.h>
#include <obprovider.h>
#include <pages/page_printer.h>
#include <remote_systems.h>
#include <standin/resources.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ombrio {

class ActionPrintout;

// A tree node's record as Ombrio keeps it.
struct NodeRecord {
    std::wstring machine;
    GUID object{};
    LONG kind = 0;
    GUID type{};
    std::vector<GUID> furtherTypes;
};

// Hashes an object's bytes into a hash begun with `hash`.
inline size_t HashObject(const GUID& object, size_t hash) {
    uint32_t words[4];
    std::memcpy(words, &object, sizeof words);
    for (uint32_t word : words)
        hash = (hash ^ word) * 0x01000193u;
    return hash;
}

// Hashes the nodes' keys: the system's name and the object's bytes.
struct NodeKeyHash {
    size_t operator()(const std::pair<std::wstring, GUID>& key) const {
        return HashObject(key.second, std::hash<std::wstring>()(key.first));
    }
};

struct ObjectHash {
    size_t operator()(const GUID& object) const { return HashObject(object, 0x811C9DC5u); }
};

class NodeTree {
public:
    NodeTree(std::ostream& out) : out_(out) {}
    ~NodeTree();
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    // The configuration whose stored objects the nodes show; held with a reference.
    void SetConfiguration(IobsConfiguration* configuration);
    // The connections to which the items of a remote system's nodes are bound; none: no binding.
    void SetRemoteSystems(RemoteSystems* remoteSystems) { remoteSystems_ = remoteSystems; }
    // The remote systems whose stored objects the site hands out besides the local ones.
    void SetRemoteSystemNames(std::vector<std::wstring> names) { remoteSystemNames_ = std::move(names); }
    // Opens the property pages of the items it prints that the page area shows; none: no pages.
    void SetPages(pages::PagePrinter* pages) { pages_ = pages; }
    // Asks the provider for the node's item and its further items, prints them, then their children.
    void Show(IobProvider* provider, const NodeRecord& record, int depth = 0);
    // A node of Ombrio's own, served by no item of the provider: it shows only the provider's further
    // items of the node and their children.
    void ShowOmbrioNode(IobProvider* provider, const NodeRecord& record, const std::string& name);
    // Runs the command of a menu, context-menu or toolbar entry named by its text (case and the '&'
    // marks aside), on the first item that offers it now or, as "ITEM NAME > ENTRY TEXT", on the first
    // item of that name that offers it now: as Ombrio does before it shows a menu, each item is asked
    // for its entries again. False when no item offers an entry of that text. Prints what the command
    // showed and used of the configuration-dialog library and the changes it committed to the store,
    // then the nodes whose children the module asked to rebuild, with their new children. What the
    // command does is printed through the printout as it happens. False as well when the entry is
    // disabled or the command fails.
    bool RunCommand(const std::string& text);
    // Prints what the user's commands and renames do as it happens; none: only their results.
    void SetPrintout(ActionPrintout* printout) { printout_ = printout; }
    // The object ids of the nodes on the path of the command being run, from its node up; empty
    // outside a command.
    const std::vector<GUID>& CommandPath() const { return commandPath_; }
    // The module asks Ombrio to list the children of the nodes of that object again (of any system);
    // the tree does so after the command that asked.
    void RequestRebuild(const GUID& object) { rebuilds_.push_back(object); }
    // Renames the first item shown so far whose name is `name`, as the user does in the tree; false when
    // no item has that name or the item refuses the name.
    bool Rename(const std::string& name, const std::string& newName);
    // The name of the item of the system's object (the local system's: ""); empty when none is shown.
    std::string NameOfObject(const std::wstring& machine, const GUID& id) const;
    // The system of a node shown of the object: the local one ("") when it shows the object, else the
    // first that does; none when no node shows it.
    std::optional<std::wstring> SystemOfObject(const GUID& id) const;
    // Releases every item, after unregistering it.
    void Clear();
    // The items the tree keeps: those of the nodes shown and their further items.
    size_t ItemCount() const;

    // The site's requests.
    HRESULT ItemOfObject(const GUID& id, IUnknown** item);
    HRESULT StoredObject(const GUID& id, IobsObject** object);
    HRESULT CompleteRecord(BVIM* record);
    HRESULT MakeRecord(BVIM* record);

private:
    static constexpr size_t kNoParent = static_cast<size_t>(-1);
    struct Node {
        NodeRecord record;
        IUnknown* item;         // null once its node is gone
        size_t parent;          // the node whose item listed it; kNoParent at the top and for Ombrio's nodes
        std::vector<GUID> path; // its node's object and the objects of the nodes above it
    };
    // A node's items as the provider made them: its item (null when none was made, with the
    // provider's answer) and its further items, all kept by the tree, with their places.
    struct CreatedNode {
        NodeRecord record;
        IUnknown* item;
        HRESULT created;
        size_t index;
        std::vector<IUnknown*> further;
        std::vector<size_t> furtherIndices;
    };
    // Prints the header, the action's steps and the result it answers through the printout.
    void RunAction(const std::string& header, const std::function<std::string()>& action);
    // Names each system whose configuration holds changes that were not committed.
    void ReportPending() const;
    void Print(IUnknown* item, int depth);
    CreatedNode Create(IobProvider* provider, NodeRecord record, size_t parent);
    // The further items of the node, made on behalf of its item (none for Ombrio's own nodes).
    void CreateFurtherItems(IobProvider* provider, CreatedNode& node, size_t parent);
    void Display(IobProvider* provider, const CreatedNode& node, int depth);
    void DisplayFurtherItems(IobProvider* provider, const CreatedNode& node, int depth);
    // Keeps the node's item (its reference) and binds the item of a remote system's node; answers its
    // place.
    size_t Keep(const NodeRecord& record, IUnknown* item, size_t parent);
    void ShowChildren(IobProvider* provider, const NodeRecord& record, IUnknown* item, size_t index,
                      int depth);
    // Lists the children of the nodes asked for again: makes and prints the items of new children and
    // releases those of children gone, with everything below them.
    void Rebuild();
    void Release(size_t index);
    std::vector<NodeRecord> ListChildren(const NodeRecord& record, IUnknown* item);
    std::vector<NodeRecord> ContainedObjects(const NodeRecord& record);
    // The record of a stored object: the stored-object type and the object's class chain.
    static NodeRecord RecordOfObject(IobsConfiguration* configuration, const GUID& id);
    static HRESULT FillRecord(BVIM* record, const NodeRecord& source);
    // The places of the nodes of the object, of any system, in the order they were kept.
    std::span<const size_t> NodesOfObject(const GUID& id) const;

    std::ostream& out_;
    IobProvider* provider_ = nullptr; // the provider of the nodes shown, kept without a reference
    IobsConfiguration* configuration_ = nullptr;
    RemoteSystems* remoteSystems_ = nullptr;
    std::vector<std::wstring> remoteSystemNames_;
    pages::PagePrinter* pages_ = nullptr;
    ActionPrintout* printout_ = nullptr;
    std::vector<Node> nodes_;
    // The first node of each object of each system.
    std::unordered_map<std::pair<std::wstring, GUID>, size_t, NodeKeyHash> nodeIndex_;
    // Every node of each object, of any system.
    std::unordered_map<GUID, std::vector<size_t>, ObjectHash> objectNodes_;
    // The menus of the item being printed, whose storage each item's menus use again.
    ItemMenus menus_;
    // The line being printed, the printer of the menus' entries and the description of the icon being
    // printed, whose storage each line and icon uses again.
    TextBuffer line_;
    EntryPrinter entryPrinter_;
    standin::IconDescription icon_;
    // The members of the stored object whose contained objects are being listed.
    std::vector<IobsObject*> members_;
    // The nodes being shown, from the top down.
    std::vector<GUID> shownPath_;
    std::vector<GUID> commandPath_;
    std::vector<GUID> rebuilds_;
};

} // namespace ombrio
