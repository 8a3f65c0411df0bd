/*
 * Walks the nodes a provider serves, keeps an item object for each and prints what the items show,
 * from names and icons to menus and pages. Control runs from a node's creation to its display,
 * which lists its children and does the same for them one level deeper. Nodes refer to one
 * another, to their systems, their types and their paths by position in shared tables, so an entry
 * keeps its place until the whole tree is cleared. Commands and renames run on the kept items, and
 * rebuilds asked for during a command wait until it has ended. The site's lookups read the same
 * tables.
 */
#include "node_tree.h"

#include "action_printout.h"
#include "guid_text.h"
#include "menu_entries.h"
#include "text_buffer.h"

#include <standin/guid_text.h>
#include <standin/resources.h>
#include <standin/responder.h>
#include <standin/store.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

using standin::GuidFromText;

// The calls in this file pass a remote system's name and release the configuration they get; the
// local configuration comes through SetConfiguration instead.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

// The type of the records RecordOfObject makes; the object's actual class goes into the further
// types.
constexpr GUID kStoredObjectType = GuidFromText("{01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}");
// A stored object's class and its bases: room for as many as most have.
constexpr size_t kUsualClassChain = 4;

// A BVIM view of a node record; the arrays stay with the node record.
struct RecordView : BVIM {
    // The view points into the record's furtherTypes, so it must not outlive the record and that
    // vector must not change meanwhile. A local record, with an empty machine, gives a null
    // bstrMachine.
    explicit RecordView(const NodeRecord& record) : BVIM{} {
        cbSize = sizeof(BVIM);
        bstrMachine = record.machine.empty() ? nullptr : SysAllocString(record.machine.c_str());
        guidObject = record.object;
        lKind = record.kind;
        guidType = record.type;
        pTypeGuids = const_cast<GUID*>(record.furtherTypes.data());
        cTypeGuids = static_cast<ULONG>(record.furtherTypes.size());
    }
    // Only the string is the view's own; the GUID array is the vector's memory and must not be
    // freed here.
    ~RecordView() { SysFreeString(bstrMachine); }
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
};

// Overwrites the node record with the BVIM's, in the storage the node record has.
void AssignBvim(NodeRecord& node, const BVIM& record) {
    node.machine.assign(record.bstrMachine ? record.bstrMachine : L"");
    node.object = record.guidObject;
    node.kind = record.lKind;
    node.type = record.guidType;
    if (record.pTypeGuids)
        node.furtherTypes.assign(record.pTypeGuids, record.pTypeGuids + record.cTypeGuids);
    else
        node.furtherTypes.clear();
}

// The text in ASCII, '?' for any other character.
std::string Narrow(BSTR text) {
    TextBuffer narrow;
    return std::string(narrow.AppendNarrow(text).View());
}

// " on SYSTEM" for a node of a remote system.
std::string OnSystem(const std::wstring& machine) {
    std::string system;
    for (wchar_t c : machine)
        system += static_cast<char>(c < 0x80 ? c : '?');
    return system.empty() ? "" : " on " + system;
}

std::wstring Widen(const std::string& text) {
    // With length -1 the count includes the terminating null: "abc" gives 4, so the string gets 3
    // characters and the second call writes its null over the string's own terminator. Empty text
    // gives 1 and a failure 0; both skip the second call and return an empty string.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size - 1) : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

// An item leaves the module's maps before the tree lets it go.
void UnregisterAndRelease(IUnknown* item) {
    // Two references are in play: the one QueryInterface adds, released inside the block, and the
    // tree's own, released last. An item without IobItemUI3 is released without being
    // unregistered.
    IobItemUI3* itemUI = nullptr;
    if (SUCCEEDED(item->QueryInterface(IID_IobItemUI3, reinterpret_cast<void**>(&itemUI))) && itemUI) {
        itemUI->Unregister();
        itemUI->Release();
    }
    item->Release();
}

// Appends the GUID's braced text.
TextBuffer& AppendGuid(TextBuffer& line, const GUID& guid) {
    // Braced GUID text is 32 digits, 4 hyphens and 2 braces, 38 characters; the 39th is for the
    // terminating null, which the view leaves out.
    char text[39];
    standin::WriteGuidText(guid, text);
    return line.Append(std::string_view(text, 38));
}

std::string Indent(int depth) {
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// "0x0", "0x80004005": a result as the host prints it.
std::string HexResult(HRESULT hr) {
    // An HRESULT has 32 bits, so the longest text is "0x" and 8 digits, 10 characters and a null.
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(hr));
    return text;
}

} // namespace

// The items go first, while the tree still holds its configuration.
NodeTree::~NodeTree() {
    Clear();
    SetConfiguration(nullptr);
}

// The new reference is taken before the old one is dropped, so setting the configuration already
// held cannot destroy it in between.
void NodeTree::SetConfiguration(IobsConfiguration* configuration) {
    if (configuration)
        configuration->AddRef();
    if (configuration_)
        configuration_->Release();
    configuration_ = configuration;
}

// Released nodes stay in nodes_ with a null item, so the size of nodes_ would count too many.
size_t NodeTree::ItemCount() const {
    return static_cast<size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](const Node& node) { return node.item != nullptr; }));
}

bool NodeTree::RunCommand(const std::string& text) {
    // The first " > " splits the text: "Ports > Start" looks for the entry "Start" on items named
    // "Ports", the 3 skipping the separator. Without it, itemName stays empty and fits every item.
    const size_t qualified = text.find(" > ");
    const std::string itemName = qualified == std::string::npos ? "" : Typed(text.substr(0, qualified));
    const std::string typed = Typed(qualified == std::string::npos ? text : text.substr(qualified + 3));
    IobItemUI* item = nullptr;
    OBCOMMANDKEY key{};
    std::vector<GUID> path;
    std::string itemOfEntry;
    // The loop ends as soon as an item is chosen. The candidate's reference then passes to `item`;
    // a candidate that does not offer the entry is released at once.
    for (size_t index = 0; index < nodes_.size() && !item; ++index) {
        const Node& node = nodes_[index];
        IobItemUI* candidate = nullptr;
        if (!node.item ||
            FAILED(node.item->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&candidate))) ||
            !candidate)
            continue;
        BSTR name = nullptr;
        const bool named = candidate->GetName(&name) == S_OK;
        const bool fits = itemName.empty() || (named && Typed(Narrow(name)) == itemName);
        const std::string shownName = named ? Narrow(name) : std::string();
        SysFreeString(name);
        ItemMenus menus;
        if (fits)
            FillMenus(candidate, menus);
        if (const MenuEntry* entry = fits ? FindEntry(menus, typed) : nullptr) {
            item = candidate;
            key = entry->key;
            // The path is copied out here, as `node` refers into nodes_ and is gone after the
            // loop.
            path = PathOf(node);
            itemOfEntry = shownName;
        } else {
            candidate->Release();
        }
    }
    if (!item) {
        out_ << "No command \"" << text << "\"\n";
        return false;
    }
    // FindEntry only matches the text, so a disabled entry is found too and has to be refused
    // here, before anything runs.
    if (!EntryEnabled(item, key)) {
        item->Release();
        out_ << "Not run \"" << text << "\": the entry is disabled\n";
        return false;
    }
    HRESULT hr = S_OK;
    // The action captures locals by reference, and hr is read after RunAction returns, so the
    // action must have run by then.
    RunAction("Running \"" + text + "\"" +
                  (qualified == std::string::npos ? " on \"" + itemOfEntry + "\"" : ""),
              [&] {
                  // The path is set only around ExecCommand, so that CommandPath is empty once the
                  // command has returned.
                  commandPath_ = path;
                  hr = item->ExecCommand(key);
                  commandPath_.clear();
                  item->Release();
                  ReportPending();
                  return "Ran \"" + text + "\": " + HexResult(hr);
              });
    // RequestRebuild only queues object ids. The tree is changed here, after the command has
    // returned, and also when the command failed.
    Rebuild();
    return SUCCEEDED(hr);
}

// Without a printout, the header goes out before the action runs, so whatever the action writes to
// out_ stands between the header and its result.
void NodeTree::RunAction(const std::string& header, const std::function<std::string()>& action) {
    if (printout_) {
        printout_->Run(header, action);
        return;
    }
    out_ << header << "\n";
    const std::string result = action();
    out_ << result << "\n";
}

// What a command writes and does not commit, a later commit of anything would make durable.
void NodeTree::ReportPending() const {
    // "local" stands for the local system in the store; the remote systems are those given to
    // SetRemoteSystemNames, whether or not a node of theirs is shown.
    std::vector<std::wstring> systems{L"local"};
    systems.insert(systems.end(), remoteSystemNames_.begin(), remoteSystemNames_.end());
    for (const std::wstring& system : systems)
        if (standin::store::HasPendingChanges(system))
            out_ << "left pending: changes of " << Narrow(const_cast<wchar_t*>(system.c_str())) << "\n";
}

bool NodeTree::Rename(const std::string& name, const std::string& newName) {
    for (const Node& node : nodes_) {
        IobItemUI* item = nullptr;
        if (!node.item || FAILED(node.item->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) ||
            !item)
            continue;
        BSTR current = nullptr;
        // The name must match exactly, case included, unlike the names RunCommand compares through
        // Typed.
        const bool named = item->GetName(&current) == S_OK && Narrow(current) == name;
        SysFreeString(current);
        if (named) {
            HRESULT hr = S_OK;
            RunAction("Renaming \"" + name + "\"", [&] {
                hr = item->Rename(Widen(newName).c_str());
                ReportPending();
                BSTR now = nullptr;
                // The name is read back from the item, so the result shows what it is called now
                // even when it refused the new name.
                item->GetName(&now);
                const std::string result = "Renamed \"" + name + "\" to \"" + newName +
                                           "\": " + HexResult(hr) + "; the item is named \"" + Narrow(now) +
                                           "\"";
                SysFreeString(now);
                return result;
            });
            item->Release();
            return SUCCEEDED(hr);
        }
        item->Release();
    }
    out_ << "No item \"" << name << "\"\n";
    return false;
}

// The items are let go with the tree already empty; its tables keep their storage for the next tree.
void NodeTree::Clear() {
    // The nodes are moved to a local vector first: an item that calls back into the tree while it
    // is unregistered finds no nodes, not half-released ones. The names in systems_ are kept.
    std::vector<Node> nodes;
    nodes.swap(nodes_);
    types_.clear();
    pathLinks_.clear();
    objectNodes_.Clear();
    rebuilds_.clear();
    for (Node& node : nodes)
        if (node.item)
            UnregisterAndRelease(node.item);
    // The emptied vector is handed back for its storage, but only if no node was kept while the
    // items were let go; swapping then would lose those nodes.
    if (nodes_.empty()) {
        nodes.clear();
        nodes_.swap(nodes);
    }
}

// Lets go of an item and all below it, the descendants first. The entry itself stays, because
// parents, object chains and created nodes refer to nodes by position.
void NodeTree::Release(size_t index) {
    IUnknown* item = nodes_[index].item;
    if (!item)
        return;
    // Cleared before the recursion and the release, so that lookups made meanwhile pass over this
    // node. A second call for the same node returns at once.
    nodes_[index].item = nullptr;
    nodes_[index].indexed = false;
    // Keep appends, and a child is made after its parent, so children have higher positions than
    // their parent and the search can start just behind it.
    for (size_t child = index + 1; child < nodes_.size(); ++child)
        if (nodes_[child].parent == index)
            Release(child);
    UnregisterAndRelease(item);
}

void NodeTree::Rebuild() {
    std::vector<GUID> objects;
    // The queue is taken over whole; a request arriving during the rebuild goes into the new queue
    // and waits for the next one.
    objects.swap(rebuilds_);
    // Any consistent order will do: sorting only brings equal ids together so that unique can drop
    // the repeats.
    std::sort(objects.begin(), objects.end(),
              [](const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) < 0; });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    // The size is read afresh each time, so nodes added by this rebuild are visited too. Positions
    // are used instead of references because Create may move nodes_.
    for (size_t index = 0; index < nodes_.size(); ++index) {
        if (!nodes_[index].item ||
            std::find(objects.begin(), objects.end(), nodes_[index].object) == objects.end())
            continue;
        LevelListing listing(*this);
        ListChildren(index, *listing);
        const std::span<NodeRecord> listed = (*listing).Records();
        for (size_t child = index + 1; child < nodes_.size(); ++child) {
            const Node& node = nodes_[child];
            if (node.parent != index || !node.item)
                continue;
            // System and object together identify a child. One listed again with another kind or
            // type keeps its item and its old record.
            const bool kept = std::any_of(listed.begin(), listed.end(), [&](const NodeRecord& candidate) {
                return candidate.machine == MachineOf(node) && candidate.object == node.object;
            });
            if (!kept) {
                out_ << "  gone: node " << GuidText(node.object) << OnSystem(MachineOf(node)) << "\n";
                Release(child);
            }
        }
        std::vector<CreatedNode> created;
        // Puts the path back to where it stood when this node was shown, then enters the node, so
        // that new children get the same path as those made by the first display.
        shownPath_ = nodes_[index].pathUp;
        EnterShown(nodes_[index].object);
        for (const NodeRecord& child : listed) {
            // Kept nodes are searched afresh for each record, so a record listed twice gets one
            // item once the first has been made and kept.
            const bool known = std::any_of(nodes_.begin(), nodes_.end(), [&](const Node& node) {
                return node.item && node.parent == index && MachineOf(node) == child.machine &&
                       node.object == child.object;
            });
            if (!known)
                created.push_back(Create(provider_, child, index));
        }
        if (!created.empty()) {
            out_ << "  new children of node " << GuidText(nodes_[index].object)
                 << OnSystem(MachineOf(nodes_[index])) << ":\n";
            // The second listing overwrites the records `listed` refers to; from here on only
            // `created` is used, which holds copies.
            ListChildren(index, *listing);
            for (const CreatedNode& child : created)
                Display(provider_, child, 2);
        }
        // No node is being shown between rebuilds, so the path goes back to the top.
        shownPath_ = kNoParent;
    }
}

void NodeTree::RecordOfObject(IobsConfiguration* configuration, const GUID& id, NodeRecord& record) {
    // The plain record is filled first: without a configuration or with an unknown object, it
    // stays valid, with the stored-object type and no classes. The machine is left empty for the
    // caller to set.
    record.machine.clear();
    record.object = id;
    record.kind = 0;
    record.type = kStoredObjectType;
    record.furtherTypes.clear();
    IobsObject* object = nullptr;
    if (!configuration || FAILED(configuration->GetObject(id, &object)) || !object)
        return;
    IobsClass* cls = nullptr;
    object->GetClass(&cls);
    record.furtherTypes.reserve(kUsualClassChain);
    // The object's own class comes first, then each base: class C derived from B derived from A
    // gives C, B, A. A class is released only after its base was fetched, and any answer but S_OK
    // ends the chain.
    while (cls) {
        GUID classId{};
        cls->GetID(&classId);
        record.furtherTypes.push_back(classId);
        IobsClass* base = nullptr;
        HRESULT hr = cls->GetBaseClass(&base);
        cls->Release();
        cls = hr == S_OK ? base : nullptr;
    }
    object->Release();
}

void NodeTree::Show(IobProvider* provider, const NodeRecord& record, int depth) {
    provider_ = provider;
    Display(provider, Create(provider, record, kNoParent), depth);
}

// The node's item and its further items; an item that cannot be made is kept as null.
NodeTree::CreatedNode NodeTree::Create(IobProvider* provider, const NodeRecord& record, size_t parent) {
    // The defaults describe a node without an item: index stays kNoParent unless Keep gives it a
    // place.
    CreatedNode node{record.object, record.type, SystemOf(record.machine), nullptr, S_FALSE, kNoParent, {}};
    RecordView view(record);
    node.created = provider->CreateItem(&view, nullptr, &node.item);
    if (node.created != S_OK || !node.item) {
        node.item = nullptr;
        return node;
    }
    // From here the tree owns the item's reference. The item takes its place before the further
    // items, which are made on its behalf.
    node.index = Keep(record, node.item, parent);
    CreateFurtherItems(provider, record, node, parent);
    return node;
}

void NodeTree::CreateFurtherItems(IobProvider* provider, const NodeRecord& record, CreatedNode& node,
                                  size_t parent) {
    RecordView view(record);
    // The provider ends the loop by refusing an index: with two further items, 0 and 1 are kept
    // and 2 stops it. They get the same parent as the node's own item, so they are its siblings in
    // nodes_.
    for (ULONG index = 0;; ++index) {
        IUnknown* further = nullptr;
        if (provider->CreateItemEx(&view, node.item, index, nullptr, &further) != S_OK || !further)
            break;
        node.further.push_back(Keep(record, further, parent));
    }
}

void NodeTree::Display(IobProvider* provider, const CreatedNode& node, int depth) {
    TextBuffer& line = line_;
    line.Clear().Append(static_cast<size_t>(depth) * 2, ' ').Append("node ");
    AppendGuid(line, node.object).Append(" of type ");
    AppendGuid(line, node.type).Append(OnSystem(systems_[node.system]));
    if (!node.item) {
        line.Append(": ")
            .Append(node.created == S_FALSE ? "not served" : "creation failed")
            .Append("\n")
            .WriteTo(out_);
        return;
    }
    // The line must be written out before going on, since Print and the displays below reuse
    // line_.
    line.Append("\n").WriteTo(out_);
    // Entered after the node's own items were kept and before its children are made: the
    // children's paths then include this node, while its own path starts above it.
    EnterShown(node.object);
    Print(node.item, depth + 1);
    DisplayFurtherItems(provider, node, depth + 1);
    ShowChildren(provider, node.index, depth + 1);
    LeaveShown();
}

void NodeTree::ShowOmbrioNode(IobProvider* provider, const NodeRecord& record, const std::string& name) {
    provider_ = provider;
    out_ << "node " << GuidText(record.object) << " of type " << GuidText(record.type)
         << OnSystem(record.machine) << ": Ombrio's \"" << name << "\"\n";
    // The node has no own item, so item stays null, and its further items are kept at the top with
    // kNoParent.
    CreatedNode node{record.object, record.type, SystemOf(record.machine), nullptr, S_FALSE, kNoParent, {}};
    CreateFurtherItems(provider, record, node, kNoParent);
    // Entering only now keeps the object from appearing twice in its items' paths, as PathOf
    // already starts with the node's own object.
    EnterShown(record.object);
    DisplayFurtherItems(provider, node, 1);
    LeaveShown();
}

// The further items of a node hang their children below the node, as its own item does.
void NodeTree::DisplayFurtherItems(IobProvider* provider, const CreatedNode& node, int depth) {
    // The further items are held as positions, which stay good while ShowChildren adds nodes and
    // may move the vector.
    for (size_t index = 0; index < node.further.size(); ++index) {
        line_.Clear().Append(static_cast<size_t>(depth) * 2, ' ').Append("further item ");
        line_.AppendNumber(static_cast<unsigned long>(index)).Append("\n").WriteTo(out_);
        Print(nodes_[node.further[index]].item, depth + 1);
        ShowChildren(provider, node.further[index], depth + 1);
    }
}

size_t NodeTree::Keep(const NodeRecord& record, IUnknown* item, size_t parent) {
    const size_t index = nodes_.size();
    const size_t system = SystemOf(record.machine);
    // The types go to the end of the shared table: with 5 there already and 3 in the record, the
    // node notes start 5 and size 3.
    const size_t typesStart = types_.size();
    types_.insert(types_.end(), record.furtherTypes.begin(), record.furtherTypes.end());
    // Asked before the node is added, so the node is marked only when no marked node of the same
    // object and system exists.
    const bool indexed = IndexedNode(record.object, system) == kNoParent;
    nodes_.push_back({record.object, record.type, record.kind, system, typesStart, record.furtherTypes.size(),
                      item, parent, shownPath_, ObjectNodes::kNone, indexed});
    // Links the node behind the last one kept of the same object, whatever its system, which gives
    // NodesOfObject its order.
    if (const size_t last = objectNodes_.Append(record.object, index); last != ObjectNodes::kNone)
        nodes_[last].nextOfObject = index;
    if (remoteSystems_ && !record.machine.empty())
        remoteSystems_->BindItem(record.machine, item);
    return index;
}

std::vector<GUID> NodeTree::PathOf(const Node& node) const {
    std::vector<GUID> path{node.object};
    // The links run upwards, so the result is the node, the one around it, and so on to the top.
    for (size_t link = node.pathUp; link != kNoParent; link = pathLinks_[link].up)
        path.push_back(pathLinks_[link].object);
    return path;
}

// Links are only appended and LeaveShown merely steps up, because kept nodes go on referring to
// the links of their paths.
void NodeTree::EnterShown(const GUID& object) {
    pathLinks_.push_back({object, shownPath_});
    shownPath_ = pathLinks_.size() - 1;
}

size_t NodeTree::SystemOf(const std::wstring& machine) {
    const size_t found = FindSystem(machine);
    // FindSystem answers the size when the name is new, which is exactly the place the name then
    // gets. Names are not removed, so a place stays valid.
    if (found == systems_.size())
        systems_.push_back(machine);
    return found;
}

size_t NodeTree::IndexedNode(const GUID& object, size_t system) const {
    for (size_t at : NodesOfObject(object))
        if (nodes_[at].indexed && nodes_[at].system == system)
            return at;
    return kNoParent;
}

void NodeTree::Print(IUnknown* object, int depth) {
    IobItemUI* item = nullptr;
    if (FAILED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item) {
        out_ << Indent(depth) << "(an object of the provider, no item)\n";
        return;
    }
    indent_.assign(static_cast<size_t>(depth) * 2, ' ');
    // A view of indent_, which must stay unchanged until the menus have been printed.
    const std::string_view indent = indent_;
    TextBuffer& line = line_;
    BSTR name = nullptr;
    const bool named = item->GetName(&name) == S_OK;
    if (named)
        line.Clear().Append(indent).Append("name: \"").AppendNarrow(name).Append("\"\n").WriteTo(out_);
    for (ULONG kind = 0; kind < 4; ++kind) {
        HICON icon = nullptr;
        if (item->GetImage(kind, &icon) == S_OK && standin::DescribeIcon(icon, icon_)) {
            line.Clear().Append(indent).Append("image ").AppendNumber(kind).Append(": ");
            line.Append(icon_.library).Append(" #").AppendNumber(icon_.id).Append("\n").WriteTo(out_);
        }
    }
    for (ULONG kind : {0u, 1u, 3u}) {
        BSTR text = nullptr;
        DWORD context = 0;
        if (item->GetHelpInfo(kind, &text, &context) == S_OK) {
            line.Clear().Append(indent).Append("help ").AppendNumber(kind).Append(": ").AppendNarrow(text);
            line.Append(" (context ").AppendNumber(context).Append(")\n").WriteTo(out_);
        }
        // The text starts as null and is freed whatever GetHelpInfo answered; SysFreeString
        // ignores null.
        SysFreeString(text);
    }
    DWORD state = 0;
    if (item->GetState(&state) == S_OK)
        line.Clear().Append(indent).Append("state: 0x").AppendNumber(state, 16).Append("\n").WriteTo(out_);
    FillMenus(item, menus_);
    EntryStates states(item);
    entryPrinter_.Print(out_, states, menus_.main, indent, "main menu: ");
    entryPrinter_.Print(out_, states, menus_.popup, indent, "menu: ");
    entryPrinter_.Print(out_, states, menus_.toolbar, indent, "toolbar: ");
    if (pages_ &&
        pages_->ShowsPagesOf(named && name ? std::wstring(name, SysStringLen(name)) : std::wstring()))
        pages_->OpenPages(item);
    // The name is freed only here because the page area is asked about it just before; an unnamed
    // item is asked about with an empty name.
    SysFreeString(name);
    item->Release();
}

// As Ombrio does when it opens a node: it lists the children, makes their items, and lists them again,
// so that the parent hands its children their record and board; then each child is shown.
void NodeTree::ShowChildren(IobProvider* provider, size_t index, int depth) {
    // This level's listing stays taken while the children are displayed, so deeper levels use
    // others. They live in a deque, whose growth at the end leaves this reference valid.
    LevelListing listing(*this);
    ListChildren(index, *listing);
    std::vector<CreatedNode> children;
    children.reserve((*listing).size);
    // All siblings are made before the first is displayed. The created nodes hold copies, so the
    // second listing may overwrite the records.
    for (const NodeRecord& child : (*listing).Records())
        children.push_back(Create(provider, child, index));
    if (children.empty())
        return;
    ListChildren(index, *listing);
    for (const CreatedNode& child : children)
        Display(provider, child, depth);
}

// The records the item lists; an item that does not list its children (S_FALSE) has those its stored
// object contains.
void NodeTree::ListChildren(size_t index, Listing& listing) {
    // Only the count is reset; the records keep their strings and vectors for reuse. The early
    // returns below therefore leave an empty listing.
    listing.size = 0;
    IobItemUI* item = nullptr;
    if (FAILED(nodes_[index].item->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item)
        return;
    IEnumBVIM* children = nullptr;
    HRESULT hr = item->EnumChildren(&children);
    item->Release();
    if (hr == S_FALSE && !children) {
        ContainedObjects(MachineOf(nodes_[index]), nodes_[index].object, listing);
        return;
    }
    if (hr != S_OK || !children)
        return;
    BVIM child{};
    child.cbSize = sizeof(BVIM);
    ULONG fetched = 0;
    // Each fetched child's string and GUID array belong to this loop: they are copied, then freed,
    // and the BVIM is reset so that no freed pointer goes into the next call.
    while (children->Next(1, &child, &fetched) == S_OK && fetched == 1) {
        AssignBvim(listing.Add(), child);
        SysFreeString(child.bstrMachine);
        CoTaskMemFree(child.pTypeGuids);
        child = BVIM{};
        child.cbSize = sizeof(BVIM);
    }
    children->Release();
}

// The objects of the node's list 0xEEC0000C, each as the record of a stored object of the node's
// system. The list's length is bounded.
void NodeTree::ContainedObjects(const std::wstring& machine, const GUID& id, Listing& listing) {
    constexpr ULONG kContains = 0xEEC0000C;
    constexpr ULONG kMostContained = 4096;
    // The local configuration is borrowed from the tree; a remote one comes with a reference,
    // which is why only that one is released at the end.
    IobsConfiguration* configuration = configuration_;
    if (!machine.empty() && FAILED(obsGetConfiguration(machine.c_str(), 0, &configuration)))
        return;
    IobsObject* object = nullptr;
    if (configuration && SUCCEEDED(configuration->GetObject(id, &object)) && object) {
        ULONG count = 0;
        // The first call only asks for the count. With 5000 members, the array gets 4096 places,
        // and that size is passed to the second call.
        if (SUCCEEDED(object->GetReferenceArray(kContains, 0, nullptr, &count)) && count) {
            std::vector<IobsObject*>& members = members_;
            // The places start as null, so the release loop can run over the whole array even when
            // the second call fails or fills only part of it.
            members.assign(std::min(count, kMostContained), nullptr);
            count = static_cast<ULONG>(members.size());
            if (SUCCEEDED(object->GetReferenceArray(kContains, count, members.data(), &count)))
                for (ULONG i = 0; i < count && i < members.size(); ++i) {
                    GUID member{};
                    members[i]->GetID(&member);
                    NodeRecord& child = listing.Add();
                    RecordOfObject(configuration, member, child);
                    // Set after RecordOfObject, which clears the machine.
                    child.machine.assign(machine);
                }
            for (IobsObject* member : members)
                if (member)
                    member->Release();
        }
        object->Release();
    }
    if (!machine.empty() && configuration)
        configuration->Release();
}

// A node's own item may have no name while a further item of the node has one.
std::string NodeTree::NameOfObject(const std::wstring& machine, const GUID& id) const {
    for (size_t index : NodesOfObject(id)) {
        const Node& node = nodes_[index];
        if (!node.item || MachineOf(node) != machine)
            continue;
        IobItemUI* item = nullptr;
        if (FAILED(node.item->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item)
            continue;
        BSTR name = nullptr;
        const std::string narrow = item->GetName(&name) == S_OK ? Narrow(name) : std::string();
        SysFreeString(name);
        item->Release();
        if (!narrow.empty())
            return narrow;
    }
    return std::string();
}

std::optional<std::wstring> NodeTree::SystemOfObject(const GUID& id) const {
    std::optional<std::wstring> system;
    // The first live node decides until a local one turns up: nodes on "A", "" and "B" give "A",
    // then "", which "B" no longer replaces.
    for (size_t index : NodesOfObject(id))
        if (const Node& node = nodes_[index]; node.item && (!system || MachineOf(node).empty()))
            system = MachineOf(node);
    return system;
}

HRESULT NodeTree::ItemOfObject(const GUID& id, IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    for (size_t index : NodesOfObject(id))
        if (const Node& node = nodes_[index]; node.item) {
            // The caller gets a reference of its own, which it has to release; the tree keeps its
            // own.
            node.item->AddRef();
            *item = node.item;
            return S_OK;
        }
    return E_FAIL;
}

// Object ids are unique across systems: the local configuration is asked first, then the remote ones.
HRESULT NodeTree::StoredObject(const GUID& id, IobsObject** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (configuration_ && SUCCEEDED(configuration_->GetObject(id, object)) && *object)
        return S_OK;
    for (const std::wstring& system : remoteSystemNames_) {
        IobsConfiguration* remote = nullptr;
        if (FAILED(obsGetConfiguration(system.c_str(), 0, &remote)) || !remote)
            continue;
        const HRESULT hr = remote->GetObject(id, object);
        // Released on every path; an object found carries its own reference, which goes to the
        // caller.
        remote->Release();
        if (SUCCEEDED(hr) && *object)
            return S_OK;
    }
    return E_FAIL;
}

// A record naming an object (of its system) is completed into the record of that object's node.
HRESULT NodeTree::CompleteRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    // FindSystem is used rather than SystemOf, so asking about an unknown system does not add its
    // name to the table.
    const size_t system = FindSystem(record->bstrMachine ? record->bstrMachine : L"");
    const size_t index = system == systems_.size() ? kNoParent : IndexedNode(record->guidObject, system);
    if (index == kNoParent)
        return E_FAIL;
    const Node& node = nodes_[index];
    return FillRecord(record, MachineOf(node), node.kind, node.type,
                      std::span<const GUID>(types_.data() + node.typesStart, node.typesSize));
}

// The record of a stored object of the record's system: local objects from the tree's configuration,
// those of a remote system from that system's.
HRESULT NodeTree::MakeRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    // A copy, because FillRecord frees the record's bstrMachine before it writes the new one.
    const std::wstring machine = record->bstrMachine ? record->bstrMachine : L"";
    IobsConfiguration* configuration = configuration_;
    if (!machine.empty() && FAILED(obsGetConfiguration(machine.c_str(), 0, &configuration)))
        return E_FAIL;
    if (!machine.empty() && !configuration)
        return E_FAIL;
    // An object that is not found still makes a record, with the stored-object type and no
    // classes, and the call succeeds.
    RecordOfObject(configuration, record->guidObject, made_);
    if (!machine.empty())
        configuration->Release();
    return FillRecord(record, machine, made_.kind, made_.type, made_.furtherTypes);
}

HRESULT NodeTree::FillRecord(BVIM* record, const std::wstring& machine, LONG kind, const GUID& type,
                             std::span<const GUID> types) {
    // The old string and array are freed here, so on entry they must be null or come from
    // SysAllocString and CoTaskMemAlloc. `machine` and `types` must not point into them. The
    // object id is left as it is.
    SysFreeString(record->bstrMachine);
    CoTaskMemFree(record->pTypeGuids);
    record->bstrMachine = machine.empty() ? nullptr : SysAllocString(machine.c_str());
    record->lKind = kind;
    record->guidType = type;
    record->cTypeGuids = static_cast<ULONG>(types.size());
    record->pTypeGuids = nullptr;
    if (record->cTypeGuids) {
        record->pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(record->cTypeGuids * sizeof(GUID)));
        // The count goes back to 0 so that it agrees with the null array.
        if (!record->pTypeGuids) {
            record->cTypeGuids = 0;
            return E_OUTOFMEMORY;
        }
        std::copy(types.begin(), types.end(), record->pTypeGuids);
    }
    return S_OK;
}

} // namespace ombrio
