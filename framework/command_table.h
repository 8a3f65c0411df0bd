// The entries of the per-class command tables: the execution entry, the status entry with its four
// kinds of state handler, and the handler objects that a class may add behind its tables.
#pragma once

#include <obcommand.h>

// What a status handler of the command-UI kind receives: the status record.
class CobCmdUI {
public:
    explicit CobCmdUI(OBCOMMANDSTATUS* status) : m_pStatus(status) {}

    OBCOMMANDSTATUS* m_pStatus;
};

// The execution entry of a command: a handler without argument, or a word handler that learns which
// of the entry's commands (the command key's word) was chosen. Handlers of a base of T may be given.
template <class T> class OmbrioCmdEntry {
public:
    using Handler = void (T::*)();
    using WordHandler = void (T::*)(ULONG word);

    OmbrioCmdEntry() = default;
    OmbrioCmdEntry(Handler handler) : m_handler(handler) {}
    OmbrioCmdEntry(WordHandler wordHandler) : m_wordHandler(wordHandler) {}
    OmbrioCmdEntry(const OmbrioCmdEntry& other) = default;
    OmbrioCmdEntry& operator=(const OmbrioCmdEntry& other) = default;
    virtual ~OmbrioCmdEntry() = default;

    Handler m_handler = nullptr;
    WordHandler m_wordHandler = nullptr;
};

// The status entry of a command: four kinds of state handler, tried in the order of the fields. The
// command-UI kinds see bit 0x2 set in the record's flags first; the word kinds also get the command
// word of the record.
template <class T> class OmbrioCmdStatusEntry {
public:
    using RecordHandler = void (T::*)(OBCOMMANDSTATUS* status);
    using CmdUIHandler = void (T::*)(CobCmdUI* commandUI);
    using RecordWordHandler = void (T::*)(OBCOMMANDSTATUS* status, ULONG word);
    using CmdUIWordHandler = void (T::*)(CobCmdUI* commandUI, ULONG word);

    OmbrioCmdStatusEntry() = default;
    OmbrioCmdStatusEntry(RecordHandler handler) : m_onRecord(handler) {}
    OmbrioCmdStatusEntry(CmdUIHandler handler) : m_onCmdUI(handler) {}
    OmbrioCmdStatusEntry(RecordWordHandler handler) : m_onRecordWord(handler) {}
    OmbrioCmdStatusEntry(CmdUIWordHandler handler) : m_onCmdUIWord(handler) {}

    bool HasHandler() const { return m_onRecord || m_onCmdUI || m_onRecordWord || m_onCmdUIWord; }

    RecordHandler m_onRecord = nullptr;
    CmdUIHandler m_onCmdUI = nullptr;
    RecordWordHandler m_onRecordWord = nullptr;
    CmdUIWordHandler m_onCmdUIWord = nullptr;
};

// A handler object that a class with commands asks after its tables; each operation answers S_OK
// when it handled the request.
template <class T> class OmbrioCmdHandler {
public:
    virtual ~OmbrioCmdHandler() = default;
    virtual HRESULT Exec(T* owner, OBCOMMANDKEY key) = 0;
    virtual HRESULT QueryStatus(T* owner, OBCOMMANDSTATUS* status) = 0;
};
