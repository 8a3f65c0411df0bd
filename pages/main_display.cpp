/*
 * Translates a hosted dialog's reports and the host's requests into calls on the motion item and
 * the host. DialogCallback decodes each code into one virtual method, so a page changes its
 * reaction by overriding that method. Help texts, the constructor's included, leave through
 * TellHost, which stays silent unless there is both a host and an item.
 */
#include "pages/main_display.h"

#include "core/host_services.h"
#include "core/module_paths.h"
#include "framework/bvim.h"
#include "framework/provider.h"
#include "tree/motion_item.h"

#include <AxivaneConfig.h>

namespace {

// The page every help file offers as context help.
constexpr char kDefaultContextHelp[] = "::/contexthelp/IDC_DEFAULT_CONTEXT_HELP.html";
// The configuration pages open when their item has none.
constexpr DWORD kHostConfigurationFlags = 0x840;

// A length of -1 makes the conversion count the terminator: "abc" needs 4 characters, and the last
// resize leaves 3. When no size comes back, the string starts as one null character and ends
// empty.
std::wstring Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

LPCSTR StringArgument(int argument) {
    return reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(argument));
}

} // namespace

CMainDisplay::CMainDisplay(CobItemUI* item)
    : CobDisplay(item), m_pMotionItem(dynamic_cast<CMotionItemUI*>(item)),
      m_helpFilePath(GetModuleHelpFile()) {
    m_pConfiguration = item ? item->Configuration() : nullptr;
    if (!m_pConfiguration)
        m_pConfiguration = GetHostConfiguration(kHostConfigurationFlags, L"local", nullptr);
    TellHost(&IobHost::SetContextHelp, m_helpFilePath + kDefaultContextHelp);
}

int __cdecl CMainDisplay::DialogCallback(int argument, int code, void* context) {
    // A cast from void* adjusts no address, so `context` must have been made from a CMainDisplay
    // pointer, not from another base of the page.
    auto* display = static_cast<CMainDisplay*>(context);
    if (!display)
        return 0;
    switch (code) {
    case AXV_CALLBACK_NAME_CHANGED:
        return display->NotifyNameChanged(argument, display->m_hPageWindow);
    case AXV_CALLBACK_ITEM_CHANGED:
        return display->NotifyItemChanged();
    case AXV_CALLBACK_SHOW_HELP:
        display->ShowHelp(StringArgument(argument));
        return 0;
    case AXV_CALLBACK_FEEDBACK_TYPE_CHANGED:
        return display->NotifyFeedbackTypeChanged(argument, display->m_hPageWindow);
    case AXV_CALLBACK_RESERVED:
        display->NotifyReserved();
        return 0;
    default:
        return 0;
    }
}

int CMainDisplay::ShowHelp(LPCSTR topic) {
    // A null topic registers the bare help file path; the page's own topic in m_helpTopicUrl is
    // left alone.
    TellHost(&IobHost::SetContextHelp, m_helpFilePath + (topic ? topic : ""));
    return 0;
}

int CMainDisplay::NotifyItemChanged() {
    if (m_pMotionItem)
        m_pMotionItem->RefreshItem();
    return 0;
}

int CMainDisplay::NotifyNameChanged(int name, HWND pageWindow) {
    if (m_pMotionItem)
        m_pMotionItem->OnRenamed(StringArgument(name), pageWindow);
    return 0;
}

HRESULT CMainDisplay::ActivateHelpTopic() {
    if (!m_helpTopicUrl.empty())
        TellHost(&IobHost::ShowHelpTopic, m_helpTopicUrl);
    return 0;
}

void CMainDisplay::TellHost(HRESULT (STDMETHODCALLTYPE IobHost::*call)(BVIM*, LPCWSTR, DWORD),
                            const std::string& text) const {
    IobHost* host = CobProvider::GetHost();
    if (!host || !m_pItem)
        return;
    CBVIM record;
    // The record and the widened text last only until the host's call returns.
    m_pItem->GetMoniker(&record);
    (host->*call)(&record, Widen(text).c_str(), 0);
}
