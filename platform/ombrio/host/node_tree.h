// Ombrio's tree of a provider's nodes: node by node it asks the provider for the item objects, keeps
// them, prints what each item shows, and answers the site's requests about them.
#pragma once

#include "menu_entries.h"
#include "object_nodes.h"
#include "text_buffer.h"

#include <obitem.h>
#include <obprovider.h>
#include <pages/page_printer.h>
#include <remote_systems.h>
#include <standin/resources.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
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
    // A kept node: its record, with its system's name and its class chain held in the tree's tables,
    // its item, and its path.
    struct Node {
        GUID object;
        GUID type;
        LONG kind;
        size_t system;     // its place in systems_
        size_t typesStart; // its further types' place in types_
        size_t typesSize;
        IUnknown* item;      // null once its node is gone
        size_t parent;       // the node whose item listed it; kNoParent at the top and for Ombrio's nodes
        size_t pathUp;       // the link in pathLinks_ of the nodes above it; kNoParent for none
        size_t nextOfObject; // the next node kept of the same object; ObjectNodes::kNone for none
        bool indexed;        // the first live node of its object on its system, which CompleteRecord finds
    };
    // A node's items as the provider made them: its item (null when none was made, with the
    // provider's answer) and its further items, all kept by the tree, with their places.
    struct CreatedNode {
        GUID object;
        GUID type;
        size_t system;
        IUnknown* item;
        HRESULT created;
        size_t index;
        std::vector<size_t> further;
    };
    // The records an item listed, in storage kept from listing to listing: only the first `size` count.
    struct Listing {
        std::vector<NodeRecord> records;
        size_t size = 0;
        std::span<NodeRecord> Records() { return {records.data(), size}; }
        // The next record, to be overwritten: its storage is that of a record listed before.
        NodeRecord& Add() {
            if (size == records.size())
                records.emplace_back();
            return records[size++];
        }
    };
    // Takes the listing of the next level down for as long as it lives: ShowChildren recurses, and each
    // level lists into a listing of its own.
    class LevelListing {
    public:
        explicit LevelListing(NodeTree& tree) : tree_(tree) {
            if (tree.levels_ == tree.listings_.size())
                tree.listings_.emplace_back();
            listing_ = &tree.listings_[tree.levels_++];
        }
        ~LevelListing() { --tree_.levels_; }
        LevelListing(const LevelListing&) = delete;
        LevelListing& operator=(const LevelListing&) = delete;
        Listing& operator*() const { return *listing_; }

    private:
        NodeTree& tree_;
        Listing* listing_;
    };
    // Prints the header, the action's steps and the result it answers through the printout.
    void RunAction(const std::string& header, const std::function<std::string()>& action);
    // Names each system whose configuration holds changes that were not committed.
    void ReportPending() const;
    void Print(IUnknown* item, int depth);
    CreatedNode Create(IobProvider* provider, const NodeRecord& record, size_t parent);
    // The further items of the node, made on behalf of its item (none for Ombrio's own nodes).
    void CreateFurtherItems(IobProvider* provider, const NodeRecord& record, CreatedNode& node,
                            size_t parent);
    void Display(IobProvider* provider, const CreatedNode& node, int depth);
    void DisplayFurtherItems(IobProvider* provider, const CreatedNode& node, int depth);
    // Keeps the node's item (its reference) and binds the item of a remote system's node; answers its
    // place.
    size_t Keep(const NodeRecord& record, IUnknown* item, size_t parent);
    void ShowChildren(IobProvider* provider, size_t index, int depth);
    // Lists the children of the nodes asked for again: makes and prints the items of new children and
    // releases those of children gone, with everything below them.
    void Rebuild();
    void Release(size_t index);
    // Lists into `listing` the records of the children of the node's item.
    void ListChildren(size_t index, Listing& listing);
    void ContainedObjects(const std::wstring& machine, const GUID& object, Listing& listing);
    // The record of a stored object: the stored-object type and the object's class chain.
    static void RecordOfObject(IobsConfiguration* configuration, const GUID& id, NodeRecord& record);
    static HRESULT FillRecord(BVIM* record, const std::wstring& machine, LONG kind, const GUID& type,
                              std::span<const GUID> types);
    // The place of the system's name in systems_, added when new.
    size_t SystemOf(const std::wstring& machine);
    const std::wstring& MachineOf(const Node& node) const { return systems_[node.system]; }
    // Its node's object and the objects of the nodes above it.
    std::vector<GUID> PathOf(const Node& node) const;
    // The node's object becomes the innermost of the nodes being shown.
    void EnterShown(const GUID& object);
    void LeaveShown() { shownPath_ = pathLinks_[shownPath_].up; }
    // The first node of the object kept on that system with the `indexed` mark; kNoParent when none.
    size_t IndexedNode(const GUID& object, size_t system) const;
    // The places of the nodes of the object, of any system, in the order they were kept: each node
    // names the next of its object.
    class NodesOf {
    public:
        struct Iterator {
            const std::vector<Node>* nodes;
            size_t at;
            size_t operator*() const { return at; }
            Iterator& operator++() {
                at = (*nodes)[at].nextOfObject;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        NodesOf(const std::vector<Node>& nodes, size_t first) : nodes_(nodes), first_(first) {}
        Iterator begin() const { return {&nodes_, first_}; }
        Iterator end() const { return {&nodes_, ObjectNodes::kNone}; }

    private:
        const std::vector<Node>& nodes_;
        size_t first_;
    };
    NodesOf NodesOfObject(const GUID& object) const { return {nodes_, objectNodes_.First(object)}; }
    // The place of the system's name in systems_; systems_.size() when no node is of that system.
    size_t FindSystem(std::wstring_view machine) const {
        return static_cast<size_t>(std::find(systems_.begin(), systems_.end(), machine) - systems_.begin());
    }

    std::ostream& out_;
    IobProvider* provider_ = nullptr; // the provider of the nodes shown, kept without a reference
    IobsConfiguration* configuration_ = nullptr;
    RemoteSystems* remoteSystems_ = nullptr;
    std::vector<std::wstring> remoteSystemNames_;
    pages::PagePrinter* pages_ = nullptr;
    ActionPrintout* printout_ = nullptr;
    std::vector<Node> nodes_;
    // The names of the systems of the nodes, the local one ("") first.
    std::vector<std::wstring> systems_{std::wstring()};
    // The further types of the nodes, one after the other.
    std::vector<GUID> types_;
    // The paths of the nodes: a link for each node shown, with its object and the link of the node
    // shown around it; a node kept holds the link of the innermost node being shown.
    struct PathLink {
        GUID object;
        size_t up; // kNoParent at the top
    };
    std::vector<PathLink> pathLinks_;
    ObjectNodes objectNodes_;
    // One listing a level of the children being shown.
    std::deque<Listing> listings_;
    size_t levels_ = 0;
    // The record MakeRecord makes, whose storage each call uses again.
    NodeRecord made_;
    // The menus of the item being printed, whose storage each item's menus use again.
    ItemMenus menus_;
    // The line being printed, its indent, the printer of the menus' entries and the description of the
    // icon being printed, whose storage each line and icon uses again.
    TextBuffer line_;
    std::string indent_;
    EntryPrinter entryPrinter_;
    standin::IconDescription icon_;
    // The members of the stored object whose contained objects are being listed.
    std::vector<IobsObject*> members_;
    // The link of the innermost node being shown; kNoParent for none.
    size_t shownPath_ = kNoParent;
    std::vector<GUID> commandPath_;
    std::vector<GUID> rebuilds_;
};

} // namespace ombrio
