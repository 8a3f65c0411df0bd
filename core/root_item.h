// The root item: the node Ombrio shows for the module as a whole. It has no pages and no children; it
// adds an "&Axivane" sub-menu with the two help commands and one with the maker's web pages to
// Ombrio's main menu.
#pragma once

#include "core/root_item_bases.h"
#include "framework/command_dispatch.h"
#include "utility/guid_text.h"

// Ombrio's menus that receive the two sub-menus.
inline constexpr GUID kOmbrioHelpMenu = GuidFromText("{D235E58E-871C-4C20-817A-DC6FBCEDCFB8}");
inline constexpr GUID kOmbrioWebMenu = GuidFromText("{64D37250-6B9F-11D3-9E8F-006097B77FC1}");

// The root item's commands.
inline constexpr GUID kCmdAxivaneHelp = GuidFromText("{F0CA550F-1C27-48BB-A970-60460C3037D1}");
inline constexpr GUID kCmdAxivaneReferenceHelp = GuidFromText("{6140476C-6290-4329-921A-B460C0D4207F}");
inline constexpr GUID kCmdMotionProductPage = GuidFromText("{57D7A0E3-E1C9-4E6E-B87D-23034907E63C}");
inline constexpr GUID kCmdMotionSupportPage = GuidFromText("{0596FEE7-EDF2-4CFF-B82B-6E6E45CDD5B2}");
inline constexpr GUID kCmdMotionDeveloperPage = GuidFromText("{ACD70087-0DA5-4F7D-B7A0-D97CF25779B2}");

class CAxivaneUIProviderItem : public CobCommandDispatch<CAxivaneUIProviderItem, CobProviderItem> {
public:
    CAxivaneUIProviderItem() = default;
    ~CAxivaneUIProviderItem() override = default;

    static bool BuildCommandTable();

    // Appends both sub-menus, each at the caller's next position, with their entries.
    HRESULT BuildMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;

    // The module's help file at its start page.
    void OnHelp();
    // The function reference in the driver software's documentation folder, when it is installed.
    void OnSecondHelp();
    void OnWebProductPage();
    void OnWebSupportPage();
    void OnWebDeveloperPage();
    // Enabled while the function reference is installed, tested at every query.
    void OnUpdateSecondHelp(OBCOMMANDSTATUS* status);
    static bool SecondHelpFileExists();

private:
    static const bool s_commandTableBuilt;
};
