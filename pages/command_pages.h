// The two command pages of a settings set: Vector Spaces, which hosts the board's vector-space dialog
// and offers "Configure Vector Space", and Sequence, which hosts the find-reference sequence and
// offers "Add Reference". Each lets its dialog fill the page, passes the item's save, refresh and reset
// on to it, and refreshes it when the store changes.
#pragma once

#include "pages/command_page.h"
#include "utility/bvflickerfree.h"

#include <AxivaneConfig.h>

class CCoordinateSpaceDisplay : public CCommandPage<CCoordinateSpaceDisplay> {
public:
    static constexpr UINT kTemplate = 483;
    static const PageCommand kConfigureVectorSpace;
    static const PageCommand* const kToolbar[3];

    explicit CCoordinateSpaceDisplay(CobItemUI* item);

    static bool BuildCommandTable();
    void OnAddAxisToCoordinateSpace();

    // Only the settings sets pass the filter; any change but a rename refreshes the dialog.
    void SetIndexNumber(ULONG) override {}
    CMotionItemUI* GetItem() override { return m_pMotionItem; }
    void OnSettingsChanged() override;

protected:
    void BuildView(HWND parent, HWND* window) override;
    CCoordinateSpaceDlg* Dialog() const { return static_cast<CCoordinateSpaceDlg*>(m_pDialog); }
    LRESULT OnApplyChanges(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM);
    void OnSize(UINT type, int cx, int cy);
    void OnShowWindow(BOOL show, UINT status);

private:
    static const bool s_commandTableBuilt;

    DECLARE_MESSAGE_MAP()
};

class CFindSequenceSettingsDisplay : public CCommandPage<CFindSequenceSettingsDisplay> {
public:
    static constexpr UINT kTemplate = 432;
    static const PageCommand kAddReference;
    static const PageCommand* const kToolbar[3];

    explicit CFindSequenceSettingsDisplay(CobItemUI* item);

    static bool BuildCommandTable();
    void OnAddReference();

    // Its own filter: changes of the watched classes reach the dialog by attribute.
    void OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes) override;
    void SetIndexNumber(ULONG) override {}
    BOOL IsIgnoredClass(const GUID& cls) override;

protected:
    void BuildView(HWND parent, HWND* window) override;
    FindReferenceSettingsDlg* Dialog() const { return static_cast<FindReferenceSettingsDlg*>(m_pDialog); }
    LRESULT OnApplyChanges(WPARAM toAllAxes, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnResetToDefaults(WPARAM, LPARAM);
    void OnSize(UINT type, int cx, int cy);
    void OnShowWindow(BOOL show, UINT status);

private:
    // Whether a change of the object reaches the page: found in the configuration, and of a watched
    // class; a home-and-index object only when it is the own object (or, for a settings container,
    // its parent).
    bool PassesFilter(const GUID& objectId);
    void DispatchAttributes(ULONG count, const ULONG* attributes);
    void RefreshDialog();

    CbvFlickerFreeWnd m_flickerFree;
    static const bool s_commandTableBuilt;

    DECLARE_MESSAGE_MAP()
};
