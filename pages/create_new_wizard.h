// The module's entry of the host's Create New dialog: "Virtual Axivane Devices" under the motion devices
// category. Its run has two pages (pages/virtual_board_pages.h): the first adds a virtual controller of
// the chosen model through the driver, the second gives the new board its input/output range. When the
// host finishes the run, the host is told that the item it started from has changed.
#pragma once

#include "framework/create_new_wizard.h"
#include "pages/create_new_selection.h"

#include <memory>

class CMotionDeviceCreateNewWizard : public CobCreateNewWizard {
public:
    ~CMotionDeviceCreateNewWizard() override;

    // The module's entry, for the motion devices category only.
    HRESULT AddCreateNewEntries(std::vector<CreateNewEntry>* entries, GUID category) override;
    // For the virtual-devices entry: a new run with its selection block, and page one.
    STDMETHOD(Begin)(GUID itemType, DWORD* wizardData, IobCreateNewPage** firstPage) override;
    // Tells the host that the record's item changed, once the record's store can be opened.
    STDMETHOD(Finish)(DWORD_PTR, DWORD_PTR, DWORD_PTR, BVIM* record) override;
    STDMETHOD(Cancel)(DWORD_PTR) override;

    CreateNewSelection* Selection() const { return m_pRun ? &m_pRun->selection : nullptr; }

private:
    struct Run {
        CreateNewSelection selection;
        CreateNewWizardData data;
    };
    void EndRun() { m_pRun.reset(); }

    std::unique_ptr<Run> m_pRun;
};
