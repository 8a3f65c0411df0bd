#include "node_tree.h"

#include "guid_text.h"

#include <standin/guid_text.h>
#include <standin/resources.h>
#include <standin/responder.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ombrio {

namespace {

constexpr GUID kStoredObjectType = standin::GuidFromText("{01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}");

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

std::string Narrow(BSTR text) {
    std::string narrow;
    for (const wchar_t* p = text; p && *p; ++p)
        narrow += static_cast<char>(*p < 0x80 ? *p : '?');
    return narrow;
}

std::string Indent(int depth) {
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

// The text of an entry as a user would type it: no '&' marks, lower case.
std::string Typed(const std::string& text) {
    std::string typed;
    for (char c : text)
        if (c != '&')
            typed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return typed;
}

} // namespace

// Prints the entries of a menu, context menu or toolbar, with the state Ombrio asks the item for, and
// remembers their commands.
class PrintingList : public IobEntryList {
public:
    PrintingList(std::ostream& out, IobItemUI* item, std::string prefix,
                 std::vector<NodeTree::Command>& commands)
        : out_(out), item_(item), prefix_(std::move(prefix)), commands_(commands) {}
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
        const std::string level = prefix_ + (inSubMenu ? "  " : "");
        if (entry->dwKind == OBCEK_SEPARATOR) {
            out_ << level << "----\n";
            return S_OK;
        }
        const std::string text = Narrow(entry->bstrText);
        if (entry->dwKind == OBCEK_SUBMENU) {
            subMenus_.push_back(entry->key);
            out_ << level << "\"" << text << "\" >\n";
            return S_OK;
        }
        // The command's state, which the item's status handlers may then change.
        OBCOMMANDSTATUS status{};
        status.key = entry->key;
        status.dwFlags = OBCS_ENABLED;
        IobCommand2* command = nullptr;
        if (SUCCEEDED(item_->QueryInterface(IID_IobCommand2, reinterpret_cast<void**>(&command))) &&
            command) {
            DWORD state = OBCS_ENABLED;
            if (command->GetCommandState(entry->key, &state) == S_OK)
                status.dwFlags = state;
            command->Release();
        }
        item_->QueryItemStatus(&status);
        out_ << level << "\"" << text << "\" " << (status.dwFlags & OBCS_ENABLED ? "enabled" : "disabled")
             << "\n";
        commands_.push_back({Typed(text), entry->key, item_});
        return S_OK;
    }

private:
    std::ostream& out_;
    IobItemUI* item_;
    std::string prefix_;
    std::vector<NodeTree::Command>& commands_;
    std::vector<OBCOMMANDKEY> subMenus_;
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

bool NodeTree::RunCommand(const std::string& text) {
    for (const Command& command : commands_)
        if (command.text == Typed(text)) {
            const size_t shownBefore = standin::Prompts().size();
            HRESULT hr = command.item->ExecCommand(command.key);
            out_ << "Ran \"" << text << "\": 0x" << std::hex << static_cast<unsigned long>(hr) << std::dec
                 << "\n";
            const std::vector<standin::Prompt> shown = standin::Prompts();
            for (size_t i = shownBefore; i < shown.size(); ++i)
                out_ << "  shown: " << standin::Describe(shown[i]) << "\n";
            return true;
        }
    out_ << "No command \"" << text << "\"\n";
    return false;
}

void NodeTree::Clear() {
    commands_.clear();
    std::vector<Node> nodes;
    nodes.swap(nodes_);
    for (Node& node : nodes) {
        IobItemUI3* item = nullptr;
        if (SUCCEEDED(node.item->QueryInterface(IID_IobItemUI3, reinterpret_cast<void**>(&item))) && item) {
            item->Unregister();
            item->Release();
        }
        node.item->Release();
    }
}

NodeRecord NodeTree::RecordOfObject(const GUID& id) {
    NodeRecord record;
    record.object = id;
    record.type = kStoredObjectType;
    IobsObject* object = nullptr;
    if (!configuration_ || FAILED(configuration_->GetObject(id, &object)) || !object)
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
    RecordView view(record);
    IUnknown* item = nullptr;
    HRESULT hr = provider->CreateItem(&view, nullptr, &item);
    out_ << Indent(depth) << "node " << GuidText(record.object) << " of type " << GuidText(record.type);
    if (hr != S_OK || !item) {
        out_ << ": " << (hr == S_FALSE ? "not served" : "creation failed") << "\n";
        return;
    }
    out_ << "\n";
    nodes_.push_back({record, item});
    if (remoteSystems_ && !record.machine.empty())
        remoteSystems_->BindItem(record.machine, item);
    Print(item, depth + 1);
    for (ULONG index = 0;; ++index) {
        IUnknown* further = nullptr;
        if (provider->CreateItemEx(&view, item, index, nullptr, &further) != S_OK || !further)
            break;
        out_ << Indent(depth + 1) << "further item " << index << "\n";
        nodes_.push_back({record, further});
        if (remoteSystems_ && !record.machine.empty())
            remoteSystems_->BindItem(record.machine, further);
        Print(further, depth + 2);
    }
    ShowChildren(provider, item, depth + 1);
}

void NodeTree::Print(IUnknown* object, int depth) {
    IobItemUI* item = nullptr;
    if (FAILED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item) {
        out_ << Indent(depth) << "(an object of the provider, no item)\n";
        return;
    }
    const std::string indent = Indent(depth);
    BSTR name = nullptr;
    if (item->GetName(&name) == S_OK)
        out_ << indent << "name: \"" << Narrow(name) << "\"\n";
    SysFreeString(name);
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
    PrintingList mainMenu(out_, item, indent + "main menu: ", commands_);
    item->FillMenu(0, &mainMenu);
    PrintingList menu(out_, item, indent + "menu: ", commands_);
    item->FillPopupMenu(0, &menu);
    PrintingList toolbar(out_, item, indent + "toolbar: ", commands_);
    item->FillToolbar(0, &toolbar);
    if (pages_)
        pages_->PrintPages(item);
    item->Release();
}

void NodeTree::ShowChildren(IobProvider* provider, IUnknown* object, int depth) {
    IobItemUI* item = nullptr;
    if (FAILED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) || !item)
        return;
    IEnumBVIM* children = nullptr;
    HRESULT hr = item->EnumChildren(&children);
    item->Release();
    if (hr != S_OK || !children)
        return;
    std::vector<NodeRecord> records;
    BVIM record{};
    record.cbSize = sizeof(BVIM);
    ULONG fetched = 0;
    while (children->Next(1, &record, &fetched) == S_OK && fetched == 1) {
        records.push_back(FromBvim(record));
        SysFreeString(record.bstrMachine);
        CoTaskMemFree(record.pTypeGuids);
        record = BVIM{};
        record.cbSize = sizeof(BVIM);
    }
    children->Release();
    for (const NodeRecord& child : records)
        Show(provider, child, depth);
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

HRESULT NodeTree::StoredObject(const GUID& id, IobsObject** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return configuration_ ? configuration_->GetObject(id, object) : E_FAIL;
}

// A record naming only an object is completed into the record of that object's node.
HRESULT NodeTree::CompleteRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    for (const Node& node : nodes_) {
        if (node.record.object != record->guidObject)
            continue;
        SysFreeString(record->bstrMachine);
        CoTaskMemFree(record->pTypeGuids);
        record->bstrMachine =
            node.record.machine.empty() ? nullptr : SysAllocString(node.record.machine.c_str());
        record->lKind = node.record.kind;
        record->guidType = node.record.type;
        record->cTypeGuids = static_cast<ULONG>(node.record.furtherTypes.size());
        record->pTypeGuids = nullptr;
        if (record->cTypeGuids) {
            record->pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(record->cTypeGuids * sizeof(GUID)));
            if (!record->pTypeGuids)
                return E_OUTOFMEMORY;
            std::copy(node.record.furtherTypes.begin(), node.record.furtherTypes.end(), record->pTypeGuids);
        }
        return S_OK;
    }
    return E_FAIL;
}

} // namespace ombrio
