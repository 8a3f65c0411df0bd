// The view face of every page that hosts a dialog of the configuration-dialog library: the display
// that the page's view drives for the host. It keeps the owning item, the item's configuration, the
// help file and the page's help topic, registers the item's context help, shows the topic when the
// host activates the page, and receives the hosted dialog's callback.
#pragma once

#include "framework/display.h"

#include <atlbase.h>
#include <obhost.h>
#include <obs.h>

#include <string>

class CobItemUI;
class CMotionItemUI;

class CMainDisplay : public CobDisplay {
public:
    // Registers the help file's default context-help page as the item's context help. The item is a
    // motion item for every page but the device category's.
    explicit CMainDisplay(CobItemUI* item);

    // The function a page registers with its dialog; `context` is the page's CMainDisplay face. Codes
    // 1 and 3 carry an ANSI string in `argument`.
    static int __cdecl DialogCallback(int argument, int code, void* context);

    // The dialog asks for a help topic: the help file followed by the topic becomes the context help.
    virtual int ShowHelp(LPCSTR topic);
    // The dialog reports that the item changed.
    virtual int NotifyItemChanged();
    // The dialog reports a new settings name; the page window goes with it.
    virtual int NotifyNameChanged(int name, HWND pageWindow);
    virtual int NotifyFeedbackTypeChanged(int, HWND) { return 0; }
    virtual int NotifyReserved() { return 0; }

    // Shows the page's help topic, when it has one.
    HRESULT ActivateHelpTopic() override;

    IobsConfiguration* Configuration() const { return m_pConfiguration; }

protected:
    // The help-topic URL becomes the help file followed by the topic.
    void SetHelpTopic(const std::string& topic) { m_helpTopicUrl = m_helpFilePath + topic; }
    // Hands the host a help text for the item: its context help (SetContextHelp), or the topic to show
    // (ShowHelpTopic).
    void TellHost(HRESULT (STDMETHODCALLTYPE IobHost::*call)(BVIM*, LPCWSTR, DWORD),
                  const std::string& text) const;

    CMotionItemUI* m_pMotionItem; // null when the item is no motion item
    HWND m_hPageWindow = nullptr;
    CComPtr<IobsConfiguration> m_pConfiguration;
    std::string m_helpTopicUrl;
    std::string m_helpFilePath;
};
