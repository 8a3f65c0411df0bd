// The add-axis wizard: attaches drive devices that a software controller has found to that controller.
// In add mode (the device's Add Axis) the user ticks devices on page one and names and numbers them on
// page two; in bind mode (an axis's Bind Axis) one device ticked on page one is bound to the axis number
// given. It talks only to the motion driver and reads the initialization library; the store is left as
// it is.
#pragma once

#include "operation_dialogs/add_axis_page_one.h"
#include "operation_dialogs/add_axis_page_two.h"

#include <utility>
#include <vector>

class CAddAxisWizard : public CPropertySheet {
public:
    static constexpr ULONG kBindMode = 1;

    // A wizard without a parent window, starting at page one.
    CAddAxisWizard();

    void SetBoardID(ULONG boardId) { m_boardId = boardId; }
    ULONG GetBoardID() const { return m_boardId; }
    // 1 is bind mode; any other value add mode.
    void SetMode(ULONG mode) { m_mode = mode; }
    bool IsBindMode() const { return m_mode == kBindMode; }
    void SetBindAxisNumber(ULONG axisNumber) { m_bindAxisNumber = axisNumber; }
    ULONG GetBindAxisNumber() const { return m_bindAxisNumber; }
    void SetSelectedDevices(std::vector<LumoraDeviceListEntry> devices) {
        m_selectedDevices = std::move(devices);
    }
    void GetSelectedDevices(std::vector<LumoraDeviceListEntry>& devices) const {
        devices = m_selectedDevices;
    }

private:
    CAddAxisPageOne m_pageOne;
    CAddAxisPageTwo m_pageTwo;
    std::vector<LumoraDeviceListEntry> m_selectedDevices;
    ULONG m_boardId = 0;
    ULONG m_bindAxisNumber = 0;
    ULONG m_mode = 0;
};
