// The library's service object: one object for the process, counted but never deleted.
#include "init_library.h"

#include <algorithm>
#include <cstring>

namespace axvinit {

namespace {

using standin::axvinit::kBadArgument;

// These strings name the methods in injected faults, in the call log and in the table of
// IsServiceMethod; a new method needs its constant in that table too.
constexpr const char* kGetAttribute = "IAXVInitServices::GetAttribute";
constexpr const char* kSetAttribute = "IAXVInitServices::SetAttribute";
constexpr const char* kGetAttributeList = "IAXVInitServices::GetAttributeList";
constexpr const char* kGetStringAttribute = "IAXVInitServices::GetStringAttribute";
constexpr const char* kSetStringAttribute = "IAXVInitServices::SetStringAttribute";
constexpr const char* kSaveAttributes = "IAXVInitServices::SaveAttributes";
constexpr const char* kCopySettings = "IAXVInitServices::CopySettings";
constexpr const char* kGetSettingsNames = "IAXVInitServices::GetSettingsNames";
constexpr const char* kGetSettingsNameCount = "IAXVInitServices::GetSettingsNameCount";

// Axis 0 means the board itself and is left out: attribute 289 on axis 2 reads "attribute 289,
// axis 2".
std::string Attribute(ULONG attribute, ULONG axis) {
    return "attribute " + std::to_string(attribute) + (axis ? ", axis " + std::to_string(axis) : "");
}

// The attribute and settings methods hand their work to Run as a lambda. Run takes the library's
// lock, skips the lambda when a fault is injected, and records the status; the second lambda,
// which describes the arguments, runs only while an observer is set. The reference counting
// methods bypass this and are not recorded.
class Services : public IAXVInitServices {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid != IID_IUnknown && riid != __uuidof(IAXVInitServices)) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IAXVInitServices*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    // Nothing is freed at 0, since the object is a static; the next AXVInit_GetServices simply
    // counts up from 0 again.
    STDMETHODIMP_(ULONG) Release() override {
        return static_cast<ULONG>(InterlockedDecrement(&m_references));
    }

    STDMETHODIMP_(LONG) GetAttribute(ULONG board, ULONG axis, ULONG, ULONG attribute, ULONG* value) override {
        // Stays -1 when an injected fault skips the read. The description then leaves out *value,
        // which the caller may never have set.
        LONG status = -1;
        return Run(
            kGetAttribute, board, [&] { return status = ReadAttribute(board, axis, attribute, value); },
            [&] {
                return Attribute(attribute, axis) +
                       (status == 0 && value ? ": " + std::to_string(*value) : "");
            });
    }
    // Axis and sub-index are ignored: settable attributes belong to the board as a whole.
    STDMETHODIMP_(LONG) SetAttribute(ULONG board, ULONG, ULONG, ULONG attribute, ULONG value) override {
        return Run(
            kSetAttribute, board, [&] { return WriteAttribute(board, attribute, value); },
            [&] { return Attribute(attribute, 0) + " := " + std::to_string(value); });
    }
    STDMETHODIMP_(LONG)
    GetAttributeList(ULONG board, ULONG, ULONG, ULONG attribute, ULONG capacity, ULONG* values,
                     ULONG* count) override {
        return Run(
            kGetAttributeList, board,
            [&] {
                // A null buffer is fine as long as the capacity is 0, the call that asks for the
                // count.
                if (!count || (capacity && !values))
                    return kBadArgument;
                std::vector<ULONG> list;
                if (LONG status = ReadAttributeList(board, attribute, list); status != 0)
                    return status;
                // For a list of three, capacity 0 writes nothing and answers 3, capacity 2 writes
                // two and answers 2, capacity 5 writes three and answers 3.
                const size_t written = capacity ? std::min<size_t>(capacity, list.size()) : 0;
                std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(written), values);
                *count = static_cast<ULONG>(capacity ? written : list.size());
                return 0L;
            },
            [&] { return Attribute(attribute, 0); });
    }
    STDMETHODIMP_(LONG)
    GetStringAttribute(ULONG board, ULONG axis, ULONG, ULONG attribute, LPSTR buffer, ULONG* size) override {
        return Run(
            kGetStringAttribute, board,
            [&] {
                std::string text;
                // Only these two attributes are text. The settings name ignores the axis, which
                // matters for the axis name alone.
                LONG status = attribute == AXVINIT_SETTINGS_NAME ? CurrentSettingsName(board, text)
                              : attribute == AXVINIT_AXIS_NAME   ? ReadAxisName(board, axis, text)
                                                                 : standin::axvinit::kUnknownAttribute;
                // Buffer and size are checked only here, so an unknown board or attribute is
                // reported ahead of a bad buffer.
                return status == 0 ? CopyOut(text, buffer, size) : status;
            },
            [&] { return Attribute(attribute, axis); });
    }
    // The new name of the current settings set, refused when empty or another set's; SaveAttributes
    // writes it.
    STDMETHODIMP_(LONG)
    SetStringAttribute(ULONG board, ULONG, ULONG, ULONG attribute, LPCSTR text, ULONG length) override {
        return Run(
            kSetStringAttribute, board,
            [&] {
                if (attribute != AXVINIT_SETTINGS_NAME)
                    return standin::axvinit::kReadOnly;
                // The text is read up to its terminator, so it must have one; the length matters
                // only as zero or not zero, and zero counts as an empty name.
                const std::string name = text ? text : "";
                if (LONG status = CheckNewSettingsName(board, length ? name : std::string()); status != 0)
                    return status;
                // Kept per board: a second name before the save replaces the first.
                TheLibrary().writtenNames[board] = name;
                return 0L;
            },
            [&] { return Attribute(attribute, 0) + " := \"" + std::string(text ? text : "") + "\""; });
    }
    STDMETHODIMP_(LONG) SaveAttributes(ULONG board) override {
        return Run(kSaveAttributes, board, [&] {
            // The attributes go first. When they fail, the waiting name is left in place for the
            // next save.
            if (LONG status = SaveWrittenAttributes(board); status != 0)
                return status;
            auto written = TheLibrary().writtenNames.find(board);
            // With no name waiting there is nothing to rename, but a board without a controller
            // must still be reported as unknown.
            if (written == TheLibrary().writtenNames.end())
                return HasController(board) ? 0L : standin::axvinit::kUnknownBoard;
            // Copied out first, because the erase destroys the entry that holds the string.
            const std::string name = written->second;
            TheLibrary().writtenNames.erase(written);
            return RenameCurrentSettings(board, name);
        });
    }
    // The namespace in the inner call is needed: inside the class, the bare name would find this
    // method again and recurse.
    STDMETHODIMP_(LONG) CopySettings(ULONG board, LPCSTR source, LPCSTR target) override {
        return Run(
            kCopySettings, board,
            [&] { return source && target ? axvinit::CopySettings(board, source, target) : kBadArgument; },
            [&] {
                return std::string("from \"") + (source ? source : "") + "\" to \"" + (target ? target : "") +
                       "\"";
            });
    }
    // Each buffer holds the longest name reported by GetSettingsNameCount and its terminator; names
    // that have grown since are cut to that.
    STDMETHODIMP_(LONG)
    GetSettingsNames(ULONG board, ULONG first, ULONG, LPSTR* names, ULONG* count) override {
        return Run(
            kGetSettingsNames, board,
            [&] {
                // Without an earlier GetSettingsNameCount for the board, the size of the caller's
                // buffers is unknown and the call is refused.
                auto longest = TheLibrary().reportedLongest.find(board);
                if (!count || (*count && !names) || longest == TheLibrary().reportedLongest.end())
                    return kBadArgument;
                std::vector<std::string> all;
                if (LONG status = SettingsNames(board, all); status != 0)
                    return status;
                ULONG written = 0;
                // first indexes the board's names, written the caller's buffers: with three names,
                // first 1 and *count 2, names 1 and 2 go to buffers 0 and 1.
                for (ULONG i = first; i < all.size() && written < *count; ++i, ++written) {
                    if (!names[written])
                        return kBadArgument;
                    // Set anew for each name, since CopyOut overwrites it with the text's length.
                    ULONG size = longest->second + 1;
                    CopyOut(all[i], names[written], &size);
                }
                *count = written;
                return 0L;
            },
            [&] { return "from " + std::to_string(first); });
    }
    STDMETHODIMP_(LONG) GetSettingsNameCount(ULONG board, ULONG* count, ULONG* longest) override {
        return Run(kGetSettingsNameCount, board, [&] {
            if (!count || !longest)
                return kBadArgument;
            std::vector<std::string> names;
            if (LONG status = SettingsNames(board, names); status != 0)
                return status;
            // Stays 0 when the board has no names; a buffer then needs just the terminator's byte.
            size_t length = 0;
            for (const std::string& name : names)
                length = std::max(length, name.size());
            *count = static_cast<ULONG>(names.size());
            *longest = static_cast<ULONG>(length);
            // The promise that GetSettingsNames relies on. It is stored only on success, so a
            // failed call leaves the earlier length in force.
            TheLibrary().reportedLongest[board] = *longest;
            return 0L;
        });
    }

    LONG References() const { return m_references; }

private:
    LONG m_references = 0;
};

// Built on first use; its address stays the same for as long as the library is loaded, so each
// caller gets the same pointer.
Services& TheServices() {
    static Services services;
    return services;
}

} // namespace

bool IsServiceMethod(const std::string& name) {
    static const char* const kServiceMethods[] = {
        kGetAttribute,   kSetAttribute, kGetAttributeList, kGetStringAttribute,  kSetStringAttribute,
        kSaveAttributes, kCopySettings, kGetSettingsNames, kGetSettingsNameCount};
    // Compares the text and not the pointers, so a name built at run time matches as well.
    return std::any_of(std::begin(kServiceMethods), std::end(kServiceMethods),
                       [&](const char* method) { return name == method; });
}

} // namespace axvinit

// An injected status is answered as the HRESULT, with no object.
extern "C" HRESULT WINAPI AXVInit_GetServices(IUnknown** services) {
    // Checked ahead of Run, so a call with a null pointer is neither recorded nor uses up an
    // injected fault.
    if (!services)
        return E_POINTER;
    *services = nullptr;
    // The pointer is cleared before this, because a fault skips the lambda and would otherwise
    // leave the caller's old value standing. __func__ gives the export's own name, by which faults
    // and the log know it.
    return axvinit::Run(__func__, 0, [&] {
        *services = &axvinit::TheServices();
        (*services)->AddRef();
        return static_cast<LONG>(S_OK);
    });
}

LONG standin::axvinit::ServiceReferences() {
    return ::axvinit::TheServices().References();
}
