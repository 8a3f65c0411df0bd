// Test doubles for the command sub-objects: Ombrio's entry list that records what is appended, an
// extension handler with scripted answers, and a COM object whose references are only counted.
#pragma once

#include "framework/command_router.h"

#include <obcommand.h>
#include <obitem.h>
#include <standin/counted_object.h>

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

// A COM object of class Base (with a COM map) that lives on the stack or in a fixture: its references
// are counted but it is never deleted. Handlers declared after it die first, so a test releases the
// routes to them while they still live.
template <class Base> class TestComObject : public Base {
public:
    using Base::Base;
    void ReleaseAllRoutes() {
        ReleaseRoutesOf<IobCommand>();
        ReleaseRoutesOf<IobMenu>();
        ReleaseRoutesOf<IobPopupMenu>();
        ReleaseRoutesOf<IobToolbar>();
        ReleaseRoutesOf<IobStatusbar>();
        ReleaseRoutesOf<IobItemUI>();
    }
    STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++references); }
    STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--references); }
    STDMETHOD(QueryInterface)(REFIID iid, void** ppv) override {
        return this->_InternalQueryInterface(iid, ppv);
    }

    long references = 1;

private:
    template <class I> void ReleaseRoutesOf() {
        if constexpr (std::is_base_of_v<CobRouter<I>, Base>)
            this->CobRouter<I>::ReleaseRoutes();
    }
};

// An appended entry with copies of its strings (the module frees them right after the append).
struct RecordedEntry {
    OBCOMMANDENTRY entry; // its BSTR fields are null in the copy
    std::optional<std::wstring> text;
    std::optional<std::wstring> help;
};

class RecordingEntryList : public standin::CountedObject<IobEntryList> {
public:
    STDMETHODIMP AppendEntry(OBCOMMANDENTRY* entry) override {
        RecordedEntry recorded{*entry, Copy(entry->bstrText), Copy(entry->bstrHelp)};
        recorded.entry.bstrText = nullptr;
        recorded.entry.bstrHelp = nullptr;
        entries.push_back(recorded);
        return S_OK;
    }

    std::vector<RecordedEntry> entries;

private:
    static std::optional<std::wstring> Copy(BSTR text) {
        return text ? std::optional<std::wstring>(std::wstring(text, SysStringLen(text))) : std::nullopt;
    }
};

// An extension handler of every command interface with scripted answers; it writes what it was asked
// into a shared log as "<name> <operation>".
class ScriptedHandler : public IobCommand2,
                        public IobMenu,
                        public IobPopupMenu,
                        public IobToolbar,
                        public IobStatusbar {
public:
    ScriptedHandler(std::string handlerName, std::vector<std::string>& sharedLog)
        : name(std::move(handlerName)), log(sharedLog) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == __uuidof(IobCommand))
            *ppv = static_cast<IobCommand*>(this);
        else if (riid == __uuidof(IobCommand2) && offersCommand2)
            *ppv = static_cast<IobCommand2*>(this);
        else if (riid == __uuidof(IobMenu))
            *ppv = static_cast<IobMenu*>(this);
        else if (riid == __uuidof(IobPopupMenu))
            *ppv = static_cast<IobPopupMenu*>(this);
        else if (riid == __uuidof(IobToolbar))
            *ppv = static_cast<IobToolbar*>(this);
        else if (riid == __uuidof(IobStatusbar))
            *ppv = static_cast<IobStatusbar*>(this);
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }

    STDMETHODIMP ExecCommand(OBCOMMANDKEY) override { return Answer("exec", execAnswer); }
    STDMETHODIMP QueryCommandStatus(OBCOMMANDSTATUS*) override { return Answer("status", statusAnswer); }
    STDMETHODIMP GetCommandState(OBCOMMANDKEY, DWORD* state) override {
        *state = stateValue;
        return Answer("get state", stateAnswer);
    }
    STDMETHODIMP SetCommandState(OBCOMMANDKEY, DWORD, DWORD* oldState) override {
        *oldState = stateValue;
        return Answer("set state", stateAnswer);
    }
    STDMETHODIMP CommandMethodA(DWORD_PTR) override { return Answer("method A", E_NOTIMPL); }
    STDMETHODIMP CommandMethodB(DWORD_PTR) override { return Answer("method B", E_NOTIMPL); }
    STDMETHODIMP FillMenu(DWORD flags, IobEntryList*) override { return Fill("menu", flags); }
    STDMETHODIMP FillPopupMenu(DWORD flags, IobEntryList*) override { return Fill("popup", flags); }
    STDMETHODIMP FillToolbar(DWORD flags, IobEntryList*) override { return Fill("toolbar", flags); }
    STDMETHODIMP FillStatusbar(DWORD flags, IobEntryList*) override { return Fill("statusbar", flags); }

    HRESULT execAnswer = S_FALSE;
    HRESULT statusAnswer = S_FALSE;
    HRESULT stateAnswer = S_FALSE;
    DWORD stateValue = 0;
    bool offersCommand2 = true;
    long references = 1;

private:
    HRESULT Answer(const char* operation, HRESULT answer) {
        log.push_back(name + " " + operation);
        return answer;
    }
    HRESULT Fill(const char* operation, DWORD flags) {
        log.push_back(name + " " + operation + " " + std::to_string(flags));
        return E_FAIL;
    }

    std::string name;
    std::vector<std::string>& log;
};

} // namespace testing_support
