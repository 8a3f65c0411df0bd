// The window face of every page that hosts a dialog of the configuration-dialog library: an MFC child
// window that reacts to changes in the configuration store. Its change filter decides which changes
// reach the page, as a name change or a settings change.
#pragma once

#include "store/obs_pointers.h"

#include <afxwin.h>
#include <obs.h>

class CMotionItemUI;

class CMotionDisplay : public CWnd {
public:
    // The change filter: changes of the page's own kind of settings reach OnNameChanged (the name
    // attribute) and OnSettingsChanged (any other attribute), each at most once.
    virtual void OnObjectChanged(GUID objectId, ULONG count, const ULONG* attributes);
    // Hands the item's number to the dialog.
    virtual void SetIndexNumber(ULONG number) = 0;
    // The first object that refers to the object (its parent); empty when none does.
    virtual IobsObjectPtr GetParentObject(IobsObject* object);
    // Whether changes of objects of the class are ignored; every class is, unless a page says otherwise.
    virtual BOOL IsIgnoredClass(const GUID& cls);
    // The item the page belongs to; null for pages whose filter does not ask.
    virtual CMotionItemUI* GetItem() { return nullptr; }
    virtual void OnNameChanged() {}
    virtual void OnSettingsChanged() {}
    // The settings type of the page's kind of settings container; 0 for pages without a kind.
    virtual ULONG GetSettingsType() { return 0; }

    // A modal dialog of the host disables the page while it runs.
    void BeginModalState() override { EnableWindow(FALSE); }
    void EndModalState() override { EnableWindow(TRUE); }

private:
    // Whether a change of the object reaches the page: it is found in the own object's configuration,
    // is the grandparent when the own object is a settings container, and is of a watched class.
    bool PassesFilter(IobsObject* own, const GUID& objectId, const GUID& grandparent);
    // Walks the attribute ids: the first name id is a name change, the first other id (or a second
    // name id) a settings change.
    void DispatchAttributes(ULONG count, const ULONG* attributes);
};
