// The base of a "Create New" wizard: it answers Ombrio's request for the entries of a category from
// overridable hooks, converting them into Ombrio's entries, and carries the record of the node it is
// bound to. The derived wizard starts a run (Begin) with its wizard data and its first page
// (framework/create_new_page.h), and creates the object (CreateObject) or ends the run (Cancel).
// The item-type registry creates the wizard as the item of its type and binds it to its record.
#pragma once

#include "framework/bvim.h"
#include "framework/create_new_entry.h"

#include <atlcom.h>
#include <obcreatenew.h>
#include <obitem.h>

#include <vector>

class CobCreateNewWizard : public IobCreateNewWizard2,
                           public IobBindable,
                           public virtual CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CobCreateNewWizard)
    COM_INTERFACE_ENTRY2(IobCreateNewWizard, IobCreateNewWizard2)
    COM_INTERFACE_ENTRY(IobCreateNewWizard2)
    COM_INTERFACE_ENTRY(IobBindable)
    END_COM_MAP()

    CobCreateNewWizard() = default;
    CobCreateNewWizard(const CobCreateNewWizard&) = delete;
    CobCreateNewWizard& operator=(const CobCreateNewWizard&) = delete;

    // IobCreateNewWizard2
    // The entries of the category's hook, then those of AddCreateNewEntries, with their texts and
    // icons loaded; none gives a count of 0 and a null array.
    STDMETHOD(GetEntries)(GUID category, ULONG* count, OBCREATENEWENTRY** entries) override;
    // E_FAIL.
    STDMETHOD(Begin)(GUID itemType, DWORD* wizardData, IobCreateNewPage** firstPage) override;
    STDMETHOD(CreateObject)(DWORD_PTR argument, GUID* newObject) override;
    STDMETHOD(Cancel)(DWORD_PTR argument) override;
    // Begin with the GUID the pointer names.
    STDMETHOD(BeginByPointer)
    (DWORD_PTR argument, GUID* itemType, DWORD* wizardData, IobCreateNewPage** firstPage) override;
    // CreateObject (c, new object id); a given record gets the new object's id and Ombrio's site
    // completes it. Answers what CreateObject answered.
    STDMETHOD(Finish)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, BVIM* record) override;
    // Cancel (b).
    STDMETHOD(CancelWith)(DWORD_PTR a, DWORD_PTR b) override;

    // IobBindable: a copy of the bound record.
    STDMETHOD(GetMoniker)(BVIM* record) override;
    STDMETHOD(BindableReserved4)(IUnknown** out) override;
    STDMETHOD(BindableReserved5)(DWORD_PTR record) override;
    STDMETHOD(BindableReserved6)() override { return 0; }

    virtual ~CobCreateNewWizard() = default;

    // The hooks of the seven categories Ombrio knows; they add nothing.
    virtual HRESULT CategoryHook1(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook2(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook3(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook4(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook5(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook6(std::vector<CreateNewEntry>* entries);
    virtual HRESULT CategoryHook7(std::vector<CreateNewEntry>* entries);
    // Called for every category after its hook; adds nothing.
    virtual HRESULT AddCreateNewEntries(std::vector<CreateNewEntry>* entries, GUID category);

    // Binds the wizard to a copy of the record, or to an empty record for null.
    void SetMoniker(const BVIM* record);
    const CBVIM& Record() const { return m_record; }

protected:
    CBVIM m_record;
};

// The item-type registry's binding of a newly created wizard to its record.
inline void obSetItemRecord(CobCreateNewWizard* wizard, const BVIM* record) {
    wizard->SetMoniker(record);
}
