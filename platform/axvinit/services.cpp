// The library's service object: one object for the process, counted but never deleted.
#include "init_library.h"

#include <cstring>

namespace axvinit {

namespace {

using standin::axvinit::kBadArgument;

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
    STDMETHODIMP_(ULONG) Release() override {
        return static_cast<ULONG>(InterlockedDecrement(&m_references));
    }

    STDMETHODIMP_(LONG) GetAttribute(ULONG board, ULONG axis, ULONG, ULONG attribute, ULONG* value) override {
        return Run("IAXVInitServices::GetAttribute", board,
                   [&] { return ReadAttribute(board, axis, attribute, value); });
    }
    STDMETHODIMP_(LONG) SetAttribute(ULONG board, ULONG, ULONG, ULONG attribute, ULONG value) override {
        return Run("IAXVInitServices::SetAttribute", board,
                   [&] { return WriteAttribute(board, attribute, value); });
    }
    STDMETHODIMP_(LONG)
    GetAttributeList(ULONG board, ULONG, ULONG, ULONG attribute, ULONG capacity, ULONG* values,
                     ULONG* count) override {
        return Run("IAXVInitServices::GetAttributeList", board, [&] {
            if (!count || (capacity && !values))
                return kBadArgument;
            std::vector<ULONG> list;
            if (LONG status = ReadAttributeList(board, attribute, list); status != 0)
                return status;
            const size_t written = capacity ? std::min<size_t>(capacity, list.size()) : 0;
            std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(written), values);
            *count = static_cast<ULONG>(capacity ? written : list.size());
            return 0L;
        });
    }
    STDMETHODIMP_(LONG)
    GetStringAttribute(ULONG board, ULONG axis, ULONG, ULONG attribute, LPSTR buffer, ULONG* size) override {
        return Run("IAXVInitServices::GetStringAttribute", board, [&] {
            std::string text;
            LONG status = attribute == AXVINIT_SETTINGS_NAME ? CurrentSettingsName(board, text)
                          : attribute == AXVINIT_AXIS_NAME   ? ReadAxisName(board, axis, text)
                                                             : standin::axvinit::kUnknownAttribute;
            return status == 0 ? CopyOut(text, buffer, size) : status;
        });
    }
    // The new name of the current settings set, refused when empty or another set's; SaveAttributes
    // writes it.
    STDMETHODIMP_(LONG)
    SetStringAttribute(ULONG board, ULONG, ULONG, ULONG attribute, LPCSTR text, ULONG length) override {
        return Run("IAXVInitServices::SetStringAttribute", board, [&] {
            if (attribute != AXVINIT_SETTINGS_NAME)
                return standin::axvinit::kReadOnly;
            const std::string name = text ? text : "";
            if (LONG status = CheckNewSettingsName(board, length ? name : std::string()); status != 0)
                return status;
            TheLibrary().writtenNames[board] = name;
            return 0L;
        });
    }
    STDMETHODIMP_(LONG) SaveAttributes(ULONG board) override {
        return Run("IAXVInitServices::SaveAttributes", board, [&] {
            auto written = TheLibrary().writtenNames.find(board);
            if (written == TheLibrary().writtenNames.end())
                return HasController(board) ? 0L : standin::axvinit::kUnknownBoard;
            const std::string name = written->second;
            TheLibrary().writtenNames.erase(written);
            return RenameCurrentSettings(board, name);
        });
    }
    STDMETHODIMP_(LONG) CopySettings(ULONG board, LPCSTR source, LPCSTR target) override {
        return Run("IAXVInitServices::CopySettings", board, [&] {
            return source && target ? axvinit::CopySettings(board, source, target) : kBadArgument;
        });
    }
    // Each buffer holds the longest name reported by GetSettingsNameCount and its terminator; names
    // that have grown since are cut to that.
    STDMETHODIMP_(LONG)
    GetSettingsNames(ULONG board, ULONG first, ULONG, LPSTR* names, ULONG* count) override {
        return Run("IAXVInitServices::GetSettingsNames", board, [&] {
            auto longest = TheLibrary().reportedLongest.find(board);
            if (!count || (*count && !names) || longest == TheLibrary().reportedLongest.end())
                return kBadArgument;
            std::vector<std::string> all;
            if (LONG status = SettingsNames(board, all); status != 0)
                return status;
            ULONG written = 0;
            for (ULONG i = first; i < all.size() && written < *count; ++i, ++written) {
                if (!names[written])
                    return kBadArgument;
                ULONG size = longest->second + 1;
                CopyOut(all[i], names[written], &size);
            }
            *count = written;
            return 0L;
        });
    }
    STDMETHODIMP_(LONG) GetSettingsNameCount(ULONG board, ULONG* count, ULONG* longest) override {
        return Run("IAXVInitServices::GetSettingsNameCount", board, [&] {
            if (!count || !longest)
                return kBadArgument;
            std::vector<std::string> names;
            if (LONG status = SettingsNames(board, names); status != 0)
                return status;
            size_t length = 0;
            for (const std::string& name : names)
                length = std::max(length, name.size());
            *count = static_cast<ULONG>(names.size());
            *longest = static_cast<ULONG>(length);
            TheLibrary().reportedLongest[board] = *longest;
            return 0L;
        });
    }

    LONG References() const { return m_references; }

private:
    LONG m_references = 0;
};

Services& TheServices() {
    static Services services;
    return services;
}

} // namespace

} // namespace axvinit

// An injected status is answered as the HRESULT, with no object.
extern "C" HRESULT WINAPI AXVInit_GetServices(IUnknown** services) {
    if (!services)
        return E_POINTER;
    *services = nullptr;
    return axvinit::Run(__func__, 0, [&] {
        *services = &axvinit::TheServices();
        (*services)->AddRef();
        return static_cast<LONG>(S_OK);
    });
}

LONG standin::axvinit::ServiceReferences() {
    return ::axvinit::TheServices().References();
}
