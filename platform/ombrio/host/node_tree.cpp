#include "node_tree.h"

#include "action_printout.h"
#include "guid_text.h"

#include <pages/text.h>
#include <standin/guid_text.h>
#include <standin/resources.h>
#include <standin/responder.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

using standin::GuidFromText;

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

constexpr GUID kStoredObjectType = GuidFromText("{01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}");

// A BVIM view of a node record; the arrays stay with the node record.
struct RecordView : BVIM {
    explicit RecordView(const NodeRecord& record) : BVIM{} {
        cbSize = sizeof(BVIM);
        bstrMachine = record.machine.empty() ? nullptr : SysAllocString(record.machine.c_str());
        guidObject = record.object;
        lKind = record.kind;
        guidType = record.type;
        pTypeGuids = const_cast<GUID*>(record.furtherTypes.data());
        cTypeGuids = static_cast<ULONG>(record.furtherTypes.size());
    }
    ~RecordView() { SysFreeString(bstrMachine); }
    RecordView(const RecordView&) = delete;
    RecordView& operator=(const RecordView&) = delete;
};

NodeRecord FromBvim(const BVIM& record) {
    NodeRecord node;
    node.machine = record.bstrMachine ? record.bstrMachine : L"";
    node.object = record.guidObject;
    node.kind = record.lKind;
    node.type = record.guidType;
    if (record.pTypeGuids)
        node.furtherTypes.assign(record.pTypeGuids, record.pTypeGuids + record.cTypeGuids);
    return node;
}

void NarrowInto(BSTR text, std::string& narrow) {
    narrow.resize(text ? std::wcslen(text) : 0);
    for (size_t i = 0; i < narrow.size(); ++i)
        narrow[i] = static_cast<char>(text[i] < 0x80 ? text[i] : '?');
}

std::string Narrow(BSTR text) {
    std::string narrow;
    NarrowInto(text, narrow);
    return narrow;
}

// " on SYSTEM" for a node of a remote system.
std::string OnSystem(const NodeRecord& record) {
    std::string system;
    for (wchar_t c : record.machine)
        system += static_cast<char>(c < 0x80 ? c : '?');
    return system.empty() ? "" : " on " + system;
}

std::wstring Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size - 1) : 0, L'\0');
    if (size > 1)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    return wide;
}

std::string Indent(int depth) {
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// Appends the text of an entry as a user would type it: no '&' marks, lower case (the texts are ASCII).
void AppendTyped(const std::string& text, std::string& typed) {
    const size_t start = typed.size();
    typed.resize(start + text.size());
    char* const begin = typed.data() + start;
    char* out = begin;
    for (const char* in = text.data(), *end = in + text.size(); in != end; ++in)
        if (*in != '&')
            *out++ = *in >= 'A' && *in <= 'Z' ? static_cast<char>(*in - 'A' + 'a') : *in;
    typed.resize(start + static_cast<size_t>(out - begin));
}

std::string Typed(const std::string& text) {
    std::string typed;
    AppendTyped(text, typed);
    return typed;
}

// Whether the item's entry is enabled: the command's state, which the item's status handlers may then
// change, as Ombrio asks before it shows or runs the entry.
bool EntryEnabled(IobItemUI* item, const OBCOMMANDKEY& key) {
    OBCOMMANDSTATUS status{};
    status.key = key;
    status.dwFlags = OBCS_ENABLED;
    IobCommand2* command = nullptr;
    if (SUCCEEDED(item->QueryInterface(IID_IobCommand2, reinterpret_cast<void**>(&command))) && command) {
        DWORD state = OBCS_ENABLED;
        if (command->GetCommandState(key, &state) == S_OK)
            status.dwFlags = state;
        command->Release();
    }
    item->QueryItemStatus(&status);
    return (status.dwFlags & OBCS_ENABLED) != 0;
}

} // namespace

// Prints the entries of a menu, context menu or toolbar, with the state Ombrio asks the item for, and
// remembers their commands.
class PrintingList : public IobEntryList {
public:
    // Each entry's line starts with the indent and the label.
    PrintingList(NodeTree& tree, IobItemUI* item, std::shared_ptr<const NodeTree::CommandOrigin> origin,
                 const std::string& indent, const char* label)
        : out_(tree.out_), item_(item), origin_(std::move(origin)), indent_(indent), label_(label),
          commands_(tree.commands_), line_(tree.entryLine_), text_(tree.entryText_) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
        if (!*ppv)
            return E_NOINTERFACE;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP AppendEntry(OBCOMMANDENTRY* entry) override {
        if (!entry)
            return E_POINTER;
        const bool inSubMenu = std::any_of(subMenus_.begin(), subMenus_.end(), [&](const OBCOMMANDKEY& key) {
            return std::memcmp(&key, &entry->keyParent, sizeof key) == 0;
        });
        // Each entry is one line, written at once.
        line_.assign(indent_).append(label_);
        if (inSubMenu)
            line_ += "  ";
        if (entry->dwKind == OBCEK_SEPARATOR) {
            line_ += "----\n";
            out_ << line_;
            return S_OK;
        }
        NarrowInto(entry->bstrText, text_);
        const std::string& text = text_;
        if (entry->dwKind == OBCEK_SUBMENU) {
            subMenus_.push_back(entry->key);
            line_.append("\"").append(text).append("\" >\n");
            out_ << line_;
            return S_OK;
        }
        line_.append("\"").append(text).append(EntryEnabled(item_, entry->key) ? "\" enabled\n"
                                                                               : "\" disabled\n");
        out_ << line_;
        commands_.Add(text, entry->key, item_, origin_);
        return S_OK;
    }

private:
    std::ostream& out_;
    IobItemUI* item_;
    std::shared_ptr<const NodeTree::CommandOrigin> origin_;
    const std::string& indent_;
    const char* label_;
    NodeTree::Commands& commands_;
    std::vector<OBCOMMANDKEY> subMenus_;
    // The tree's, kept from entry to entry, so that the entries' texts need no new buffers.
    std::string& line_;
    std::string& text_;
};

NodeTree::~NodeTree() {
    Clear();
    SetConfiguration(nullptr);
}

void NodeTree::SetConfiguration(IobsConfiguration* configuration) {
    if (configuration)
        configuration->AddRef();
    if (configuration_)
        configuration_->Release();
    configuration_ = configuration;
}

void NodeTree::Commands::Add(const std::string& text, const OBCOMMANDKEY& key, IobItemUI* item,
                             const std::shared_ptr<const CommandOrigin>& origin) {
    const size_t start = texts.size();
    AppendTyped(text, texts);
    entries.push_back({start, texts.size() - start, key, item, origin});
}

const NodeTree::Command* NodeTree::FindCommand(const std::string& text) const {
    const size_t qualified = text.find(" > ");
    const std::string itemName = qualified == std::string::npos ? "" : Typed(text.substr(0, qualified));
    const std::string entry = Typed(qualified == std::string::npos ? text : text.substr(qualified + 3));
    for (const Command& command : commands_.entries)
        if (commands_.TextOf(command) == entry && (itemName.empty() || command.origin->itemName == itemName))
            return &command;
    return nullptr;
}

bool NodeTree::RunCommand(const std::string& text) {
    const Command* command = FindCommand(text);
    if (!command) {
        out_ << "No command \"" << text << "\"\n";
        return false;
    }
    if (!EntryEnabled(command->item, command->key)) {
        out_ << "Not run \"" << text << "\": the entry is disabled\n";
        return false;
    }
    const bool qualified = text.find(" > ") != std::string::npos;
    HRESULT hr = S_OK;
    RunAction("Run \"" + text + "\"" + (qualified ? "" : " of \"" + command->origin->shownName + "\"") + ":",
              [&] {
                  commandPath_ = command->origin->path;
                  hr = command->item->ExecCommand(command->key);
                  commandPath_.clear();
                  return "returned " + pages::ResultText(hr);
              });
    return SUCCEEDED(hr);
}

void NodeTree::RunAction(const std::string& header, const std::function<std::string()>& action) {
    if (printout_) {
        printout_->Run(header, action);
        return;
    }
    out_ << header << "\n";
    const std::string result = action();
    out_ << "  " << result << "\n";
}

bool NodeTree::Rename(const std::string& name, const std::string& newName) {
    for (const Node& node : nodes_) {
        IobItemUI* item = nullptr;
        if (FAILED(node.item->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item)
            continue;
        BSTR current = nullptr;
        const bool named = item->GetName(&current) == S_OK && Narrow(current) == name;
        SysFreeString(current);
        if (named) {
            HRESULT hr = S_OK;
            RunAction("Rename \"" + name + "\" to \"" + newName + "\":", [&] {
                hr = item->Rename(Widen(newName).c_str());
                BSTR now = nullptr;
                item->GetName(&now);
                const std::string result =
                    "returned " + pages::ResultText(hr) + "; the item is named \"" + Narrow(now) + "\"";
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

void NodeTree::Clear() {
    commands_.Clear();
    std::vector<Node> nodes;
    nodes.swap(nodes_);
    nodeIndex_.clear();
    for (Node& node : nodes) {
        IobItemUI3* item = nullptr;
        if (SUCCEEDED(node.item->QueryInterface(IID_IobItemUI3, reinterpret_cast<void**>(&item))) && item) {
            item->Unregister();
            item->Release();
        }
        node.item->Release();
    }
}

NodeRecord NodeTree::RecordOfObject(IobsConfiguration* configuration, const GUID& id) {
    NodeRecord record;
    record.object = id;
    record.type = kStoredObjectType;
    IobsObject* object = nullptr;
    if (!configuration || FAILED(configuration->GetObject(id, &object)) || !object)
        return record;
    IobsClass* cls = nullptr;
    object->GetClass(&cls);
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
    return record;
}

void NodeTree::Show(IobProvider* provider, const NodeRecord& record, int depth) {
    Display(provider, Create(provider, record), depth);
}

// The node's item and its further items; an item that cannot be made is kept as null.
NodeTree::CreatedNode NodeTree::Create(IobProvider* provider, const NodeRecord& record) {
    CreatedNode node{record, nullptr, S_FALSE, {}};
    RecordView view(record);
    node.created = provider->CreateItem(&view, nullptr, &node.item);
    if (node.created != S_OK || !node.item) {
        node.item = nullptr;
        return node;
    }
    Keep(record, node.item);
    CreateFurtherItems(provider, node);
    return node;
}

void NodeTree::CreateFurtherItems(IobProvider* provider, CreatedNode& node) {
    RecordView view(node.record);
    for (ULONG index = 0;; ++index) {
        IUnknown* further = nullptr;
        if (provider->CreateItemEx(&view, node.item, index, nullptr, &further) != S_OK || !further)
            break;
        Keep(node.record, further);
        node.further.push_back(further);
    }
}

void NodeTree::Display(IobProvider* provider, const CreatedNode& node, int depth) {
    out_ << Indent(depth) << "node " << GuidText(node.record.object) << " of type "
         << GuidText(node.record.type) << OnSystem(node.record);
    if (!node.item) {
        out_ << ": " << (node.created == S_FALSE ? "not served" : "creation failed") << "\n";
        return;
    }
    out_ << "\n";
    shownPath_.push_back(node.record.object);
    Print(node.item, depth + 1);
    DisplayFurtherItems(provider, node, depth + 1);
    ShowChildren(provider, node.record, node.item, depth + 1);
    shownPath_.pop_back();
}

void NodeTree::ShowOmbrioNode(IobProvider* provider, const NodeRecord& record, const std::string& name) {
    out_ << "node " << GuidText(record.object) << " of type " << GuidText(record.type) << OnSystem(record)
         << ": Ombrio's \"" << name << "\"\n";
    CreatedNode node{record, nullptr, S_FALSE, {}};
    CreateFurtherItems(provider, node);
    shownPath_.push_back(record.object);
    DisplayFurtherItems(provider, node, 1);
    shownPath_.pop_back();
}

// The further items of a node hang their children below the node, as its own item does.
void NodeTree::DisplayFurtherItems(IobProvider* provider, const CreatedNode& node, int depth) {
    for (size_t index = 0; index < node.further.size(); ++index) {
        out_ << Indent(depth) << "further item " << index << "\n";
        Print(node.further[index], depth + 1);
        ShowChildren(provider, node.record, node.further[index], depth + 1);
    }
}

void NodeTree::Keep(const NodeRecord& record, IUnknown* item) {
    nodeIndex_.emplace(std::make_pair(record.machine, record.object), nodes_.size());
    nodes_.push_back({record, item});
    if (remoteSystems_ && !record.machine.empty())
        remoteSystems_->BindItem(record.machine, item);
}

void NodeTree::Print(IUnknown* object, int depth) {
    IobItemUI* item = nullptr;
    if (FAILED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item) {
        out_ << Indent(depth) << "(an object of the provider, no item)\n";
        return;
    }
    const std::string indent = Indent(depth);
    BSTR name = nullptr;
    const bool named = item->GetName(&name) == S_OK;
    const std::string narrowName = named ? Narrow(name) : std::string();
    if (named)
        out_ << indent << "name: \"" << narrowName << "\"\n";
    for (ULONG kind = 0; kind < 4; ++kind) {
        HICON icon = nullptr;
        standin::IconDescription icons;
        if (item->GetImage(kind, &icon) == S_OK && standin::DescribeIcon(icon, icons))
            out_ << indent << "image " << kind << ": " << icons.library << " #" << icons.id << "\n";
    }
    for (ULONG kind : {0u, 1u, 3u}) {
        BSTR text = nullptr;
        DWORD context = 0;
        if (item->GetHelpInfo(kind, &text, &context) == S_OK)
            out_ << indent << "help " << kind << ": " << Narrow(text) << " (context " << context << ")\n";
        SysFreeString(text);
    }
    DWORD state = 0;
    if (item->GetState(&state) == S_OK)
        out_ << indent << "state: 0x" << std::hex << state << std::dec << "\n";
    const auto origin = std::make_shared<const CommandOrigin>(CommandOrigin{
        Typed(narrowName), narrowName, std::vector<GUID>(shownPath_.rbegin(), shownPath_.rend())});
    PrintingList mainMenu(*this, item, origin, indent, "main menu: ");
    item->FillMenu(0, &mainMenu);
    PrintingList menu(*this, item, origin, indent, "menu: ");
    item->FillPopupMenu(0, &menu);
    PrintingList toolbar(*this, item, origin, indent, "toolbar: ");
    item->FillToolbar(0, &toolbar);
    if (pages_ &&
        pages_->ShowsPagesOf(named && name ? std::wstring(name, SysStringLen(name)) : std::wstring()))
        pages_->OpenPages(item);
    SysFreeString(name);
    item->Release();
}

// As Ombrio does when it opens a node: it lists the children, makes their items, and lists them again,
// so that the parent hands its children their record and board; then each child is shown.
void NodeTree::ShowChildren(IobProvider* provider, const NodeRecord& record, IUnknown* object, int depth) {
    std::vector<CreatedNode> children;
    for (const NodeRecord& child : ListChildren(record, object))
        children.push_back(Create(provider, child));
    if (children.empty())
        return;
    ListChildren(record, object);
    for (const CreatedNode& child : children)
        Display(provider, child, depth);
}

// The records the item lists; an item that does not list its children (S_FALSE) has those its stored
// object contains.
std::vector<NodeRecord> NodeTree::ListChildren(const NodeRecord& record, IUnknown* object) {
    IobItemUI* item = nullptr;
    if (FAILED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item)
        return {};
    IEnumBVIM* children = nullptr;
    HRESULT hr = item->EnumChildren(&children);
    item->Release();
    if (hr == S_FALSE && !children)
        return ContainedObjects(record);
    std::vector<NodeRecord> records;
    if (hr != S_OK || !children)
        return records;
    BVIM child{};
    child.cbSize = sizeof(BVIM);
    ULONG fetched = 0;
    while (children->Next(1, &child, &fetched) == S_OK && fetched == 1) {
        records.push_back(FromBvim(child));
        SysFreeString(child.bstrMachine);
        CoTaskMemFree(child.pTypeGuids);
        child = BVIM{};
        child.cbSize = sizeof(BVIM);
    }
    children->Release();
    return records;
}

// The objects of the node's list 0xEEC0000C, each as the record of a stored object of the node's
// system. The list's length is bounded.
std::vector<NodeRecord> NodeTree::ContainedObjects(const NodeRecord& record) {
    constexpr ULONG kContains = 0xEEC0000C;
    constexpr ULONG kMostContained = 4096;
    std::vector<NodeRecord> records;
    IobsConfiguration* configuration = configuration_;
    if (!record.machine.empty() && FAILED(obsGetConfiguration(record.machine.c_str(), 0, &configuration)))
        return records;
    IobsObject* object = nullptr;
    if (configuration && SUCCEEDED(configuration->GetObject(record.object, &object)) && object) {
        ULONG count = 0;
        if (SUCCEEDED(object->GetReferenceArray(kContains, 0, nullptr, &count)) && count) {
            std::vector<IobsObject*> members(std::min(count, kMostContained), nullptr);
            count = static_cast<ULONG>(members.size());
            if (SUCCEEDED(object->GetReferenceArray(kContains, count, members.data(), &count)))
                for (ULONG i = 0; i < count && i < members.size(); ++i) {
                    GUID id{};
                    members[i]->GetID(&id);
                    NodeRecord child = RecordOfObject(configuration, id);
                    child.machine = record.machine;
                    records.push_back(child);
                }
            for (IobsObject* member : members)
                if (member)
                    member->Release();
        }
        object->Release();
    }
    if (!record.machine.empty() && configuration)
        configuration->Release();
    return records;
}

// A node's own item may have no name while a further item of the node has one.
std::string NodeTree::NameOfObject(const std::wstring& machine, const GUID& id) const {
    for (const Node& node : nodes_) {
        if (node.record.object != id || node.record.machine != machine)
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

HRESULT NodeTree::ItemOfObject(const GUID& id, IUnknown** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    for (const Node& node : nodes_)
        if (node.record.object == id) {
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
    const std::wstring machine = record->bstrMachine ? record->bstrMachine : L"";
    auto found = nodeIndex_.find({machine, record->guidObject});
    return found == nodeIndex_.end() ? E_FAIL : FillRecord(record, nodes_[found->second].record);
}

// The record of a stored object of the record's system: local objects from the tree's configuration,
// those of a remote system from that system's.
HRESULT NodeTree::MakeRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    const std::wstring machine = record->bstrMachine ? record->bstrMachine : L"";
    IobsConfiguration* configuration = configuration_;
    if (!machine.empty() && FAILED(obsGetConfiguration(machine.c_str(), 0, &configuration)))
        return E_FAIL;
    if (!machine.empty() && !configuration)
        return E_FAIL;
    NodeRecord made = RecordOfObject(configuration, record->guidObject);
    if (!machine.empty())
        configuration->Release();
    made.machine = machine;
    return FillRecord(record, made);
}

HRESULT NodeTree::FillRecord(BVIM* record, const NodeRecord& source) {
    SysFreeString(record->bstrMachine);
    CoTaskMemFree(record->pTypeGuids);
    record->bstrMachine = source.machine.empty() ? nullptr : SysAllocString(source.machine.c_str());
    record->lKind = source.kind;
    record->guidType = source.type;
    record->cTypeGuids = static_cast<ULONG>(source.furtherTypes.size());
    record->pTypeGuids = nullptr;
    if (record->cTypeGuids) {
        record->pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(record->cTypeGuids * sizeof(GUID)));
        if (!record->pTypeGuids) {
            record->cTypeGuids = 0;
            return E_OUTOFMEMORY;
        }
        std::copy(source.furtherTypes.begin(), source.furtherTypes.end(), record->pTypeGuids);
    }
    return S_OK;
}

} // namespace ombrio
