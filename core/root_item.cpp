/*
 * Builds the root item's help and web sub-menus and carries out their commands. Constant tables
 * describe the menus, and BuildMenu turns them into entries on each call; the command table,
 * filled once during static initialization, links the same command ids to the handlers. A new
 * command therefore needs both a line in a menu table and an InsertCommand call. The reference
 * help depends on a folder that may be unreadable, so it also has a status handler.
 */
#include "core/root_item.h"

#include "core/help_files.h"
#include "core/help_topics.h"
#include "core/module_paths.h"
#include "core/root_item_web_pages.h"
#include "framework/command_menu_item.h"

#include <htmlhelp.h>

#include <optional>
#include <span>
#include <string>

namespace {

// Resource ids of the root item's texts and icon.
enum : LONG {
    kNoResource = -1,
    IDS_AXIVANE_HELP_MENU = 75,
    IDS_AXIVANE_HELP = 77,
    IDS_AXIVANE_REFERENCE_HELP = 78,
    IDS_MOTION_PRODUCT_PAGE = 82,
    IDS_MOTION_SUPPORT_PAGE = 83,
    IDS_MOTION_PRODUCT_PAGE_HELP = 84,
    IDS_MOTION_SUPPORT_PAGE_HELP = 85,
    IDS_AXIVANE_WEB_MENU = 86,
    IDS_MOTION_DEVELOPER_PAGE = 87,
    IDS_MOTION_DEVELOPER_PAGE_HELP = 88,
    IDI_WEB_PAGE = 746,
};

// An entry of a sub-menu; separators have no command.
struct SubMenuEntry {
    ULONG kind;
    const GUID* command;
    LONG textId;
    LONG helpId;
    LONG iconId;
};

struct SubMenu {
    const GUID* ombrioMenu;
    LONG textId;
    std::span<const SubMenuEntry> entries;
};

const SubMenuEntry kHelpEntries[] = {
    {OBCEK_COMMAND, &kCmdAxivaneHelp, IDS_AXIVANE_HELP, kNoResource, kNoResource},
    {OBCEK_COMMAND, &kCmdAxivaneReferenceHelp, IDS_AXIVANE_REFERENCE_HELP, kNoResource, kNoResource},
};

const SubMenuEntry kWebEntries[] = {
    {OBCEK_COMMAND, &kCmdMotionDeveloperPage, IDS_MOTION_DEVELOPER_PAGE, IDS_MOTION_DEVELOPER_PAGE_HELP,
     IDI_WEB_PAGE},
    {OBCEK_SEPARATOR, nullptr, kNoResource, kNoResource, kNoResource},
    {OBCEK_COMMAND, &kCmdMotionProductPage, IDS_MOTION_PRODUCT_PAGE, IDS_MOTION_PRODUCT_PAGE_HELP,
     IDI_WEB_PAGE},
    {OBCEK_COMMAND, &kCmdMotionSupportPage, IDS_MOTION_SUPPORT_PAGE, IDS_MOTION_SUPPORT_PAGE_HELP,
     IDI_WEB_PAGE},
};

const SubMenu kSubMenus[] = {
    {&kOmbrioHelpMenu, IDS_AXIVANE_HELP_MENU, kHelpEntries},
    {&kOmbrioWebMenu, IDS_AXIVANE_WEB_MENU, kWebEntries},
};

void Append(DWORD flags, CmdMenuItem& item, IobEntryList* list, DWORD* counter) {
    CmdMenuItem* entry = &item;
    obAppendCommandEntry(flags, &entry, list, counter);
}

// The function reference's path; nothing when the documentation folder cannot be read.
std::optional<std::string> ReferenceHelpPath() {
    char folder[256];
    if (GetDocumentationPath(folder) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(folder) + kCRefHelpFile;
}

} // namespace

const bool CAxivaneUIProviderItem::s_commandTableBuilt = CAxivaneUIProviderItem::BuildCommandTable();

bool CAxivaneUIProviderItem::BuildCommandTable() {
    ReserveCommandLists();
    // The first insertion that fails stops the chain and leaves s_commandTableBuilt false.
    return InsertCommand(kCmdAxivaneHelp, &CAxivaneUIProviderItem::OnHelp) &&
           InsertCommand(kCmdAxivaneReferenceHelp, &CAxivaneUIProviderItem::OnSecondHelp) &&
           InsertCommand(kCmdMotionProductPage, &CAxivaneUIProviderItem::OnWebProductPage) &&
           InsertCommand(kCmdMotionSupportPage, &CAxivaneUIProviderItem::OnWebSupportPage) &&
           InsertCommand(kCmdMotionDeveloperPage, &CAxivaneUIProviderItem::OnWebDeveloperPage) &&
           InsertStatus(kCmdAxivaneReferenceHelp, &CAxivaneUIProviderItem::OnUpdateSecondHelp);
}

HRESULT CAxivaneUIProviderItem::BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    // Switches MFC to this module's state until the function returns, so resources are looked up
    // here and not in the host program; the command handlers below do the same.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CobProviderItem::BuildMenu(flags, list, counter);
    CmdMenuItem item;
    for (const SubMenu& subMenu : kSubMenus) {
        OBCOMMANDKEY subMenuKey;
        // Every build makes a new key for the sub-menu. The entries name it as their parent, so
        // the sub-menu is created and appended before them.
        obNewCommandKey(&subMenuKey);
        item.Set(subMenuKey, subMenu.textId, OBCEK_SUBMENU, kNoResource, {*subMenu.ombrioMenu, 0},
                 (*counter)++, kNoResource, 0, 0, 0);
        Append(flags, item, list, counter);
        // Positions start again at 0 in each sub-menu and count separators: in the web menu the
        // developer page gets 0, the separator 1, the product page 2 and the support page 3.
        ULONG position = 0;
        for (const SubMenuEntry& entry : subMenu.entries) {
            OBCOMMANDKEY key{};
            // A separator has a null command, so its key stays zeroed and the pointer is not
            // followed.
            if (entry.command)
                key = {*entry.command, 0};
            item.Set(key, entry.textId, entry.kind, entry.iconId, subMenuKey, position++, entry.helpId, 0, 0,
                     0);
            Append(flags, item, list, counter);
        }
    }
    return S_FALSE;
}

void CAxivaneUIProviderItem::OnHelp() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::string path = GetOwnModuleDirectory();
    // From "C:\X\Bin\" this leaves "C:\X\", to which the help file and the topic inside it are
    // appended.
    StripLastPathComponent(path);
    path += kHelpFile + kTopicMotionAndOmbrio;
    HtmlHelpA(GetDesktopWindow(), path.c_str(), HH_DISPLAY_TOPIC, 0);
}

void CAxivaneUIProviderItem::OnSecondHelp() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Without a readable documentation folder the command does nothing.
    if (const std::optional<std::string> path = ReferenceHelpPath())
        HtmlHelpA(nullptr, path->c_str(), HH_DISPLAY_TOC, 0);
}

void CAxivaneUIProviderItem::OnWebProductPage() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    OpenWebPage(kMotionProductPage);
}

void CAxivaneUIProviderItem::OnWebSupportPage() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    OpenWebPage(kMotionSupportPage);
}

void CAxivaneUIProviderItem::OnWebDeveloperPage() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    OpenWebPage(kMotionDeveloperPage);
}

void CAxivaneUIProviderItem::OnUpdateSecondHelp(OBCOMMANDSTATUS* status) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The file is looked for at each status request, so the command follows a file added or
    // removed while the program runs.
    status->dwFlags = SecondHelpFileExists() ? OBCS_ENABLED : OBCS_DISABLED;
}

bool CAxivaneUIProviderItem::SecondHelpFileExists() {
    const std::optional<std::string> path = ReferenceHelpPath();
    // A missing path answers false before FileExists is reached.
    return path && FileExists(path->c_str());
}
