// The device's command table and the state handlers that enable its commands; the handlers are the
// device's operations.
#include "tree/device_commands.h"

#include "delay_load/quellant32.h"
#include "store/store_ids.h"
#include "tree/motion_device.h"
#include "utility/guid_text.h"

namespace {

using Command = ItemCommand<CMotionDevice>;

// Fills a numeric column that a row leaves unset; the row of CopySettingsFrom has it in three of
// its four columns.
constexpr LONG kNone = -1;
// The board-information level from which the settings commands are enabled.
constexpr ULONG kSettingsCommandsLevel = 5;
// The highest sub-command word the row accepts, itself included: word 100 still reaches
// OnCopySettingsFrom, while 101 is turned away.
constexpr ULONG kLastSettingsIndex = 100;

} // namespace

// The array is built on the first call, so it is ready even when another static initializer asks
// for it, and the span stays valid after the call because the array is static.
std::span<const Command> DeviceCommands() {
    // The rows stand in the order of the DeviceCommand enumerators, because DeviceCommandRow uses
    // the enumerator as an index; a new row and its enumerator must go in at the same position. A
    // row with true but no state handler still answers a status query, leaving the state as it
    // came.
    static const Command commands[] = {
        {GuidFromText("{0B2EFA53-B806-4632-B594-173DD6F2110A}"), 92, 93, 771, kNone,
         &CMotionDevice::OnMapToLocalMachine, true, &CMotionDevice::OnUpdateMapToLocalMachine},
        {GuidFromText("{B672717E-31D7-4912-ACE5-C202A37470EF}"), 26, 27, kNone, kNone,
         &CMotionDevice::OnRemoveDevice, true, &CMotionDevice::OnUpdateRemoveDevice},
        {GuidFromText("{D5BE0072-5E51-4B1A-AF2C-A96A06DD4D06}"), 29, 28, 112, 36,
         &CMotionDevice::OnChangeCurrentSettings, true, &CMotionDevice::OnUpdateSettingsCommands},
        {GuidFromText("{EE12C310-7B59-4B43-8913-67207AA08BB2}"), 31, 30, 743, kNone,
         &CMotionDevice::OnImportSettings, true, &CMotionDevice::OnUpdateSettingsCommands},
        {GuidFromText("{663F603D-4BA7-417A-AB81-925A50007EF1}"), 32, 33, 742, kNone,
         &CMotionDevice::OnExportSettings, true, &CMotionDevice::OnUpdateSettingsCommands},
        {GuidFromText("{AB3605F5-FCFC-43DE-8B8E-A6685D131F62}"), 39, 40, 114, 41,
         &CMotionDevice::OnInitializeDevice, true, &CMotionDevice::OnUpdateInitializeDevice},
        {GuidFromText("{E4264515-4D28-437A-82E4-821790A14B47}"), 90, 91, 113, kNone,
         &CMotionDevice::OnSaveDefaults, true},
        {GuidFromText("{4C97443E-8B95-47F1-B863-6891CB5A325F}"), 559, 560, kNone, kNone,
         &CMotionDevice::OnRestoreFactoryDefaults},
        {GuidFromText("{26B7E428-1C71-452F-88D0-3EC6D36BFC44}"), 325, 326, 113, kNone,
         &CMotionDevice::OnAddAxis, true, &CMotionDevice::OnUpdateAddAxis},
        {GuidFromText("{8095DA8E-FA72-426E-A96C-132DDAD745F9}"), 513, kNone, kNone, kNone,
         &CMotionDevice::OnCopySettingsFrom, false, nullptr, kLastSettingsIndex},
        {GuidFromText("{9E80E363-2FCF-4064-BFF8-2BAB5C11F71B}"), 314, 27, 797, kNone,
         &CMotionDevice::OnUnmapRemoteDevice},
        {GuidFromText("{9ECA0231-9B65-4CEA-B481-93CD636C909D}"), 544, 545, kNone, kNone,
         &CMotionDevice::OnChangeBoardID, true},
        {GuidFromText("{CAEA568D-1167-41D6-9491-ABBBA9F13319}"), 551, 552, kNone, kNone,
         &CMotionDevice::OnDisableController},
        {GuidFromText("{EA2DB069-9984-48F9-9AF5-82BA3C1B9F43}"), 550, 553, kNone, kNone,
         &CMotionDevice::OnEnableController},
    };
    return commands;
}

// There is no range check, so the value must be a declared enumerator: AddAxis is 8 and picks the
// ninth row.
const Command& DeviceCommandRow(DeviceCommand command) {
    return DeviceCommands()[static_cast<size_t>(command)];
}

// Initializing this member is what registers the rows; BuildCommandTable runs during static
// initialization without an explicit call.
const bool CMotionDevice::s_commandTableBuilt = CMotionDevice::BuildCommandTable();

bool CMotionDevice::BuildCommandTable() {
    return InsertCommands(DeviceCommands());
}

// This handler can only disable. For a device neither remote nor mapped, for a controller without
// a local mapping and after a store exception, the state proposed by the host stays.
void CMotionDevice::OnUpdateMapToLocalMachine(OBCOMMANDSTATUS* status) {
    if (!IsRemoteDevice() && !IsMappedDevice())
        return;
    try {
        IobsObjectPtr controller;
        FindDeviceObjectByBoard(controller, nullptr);
        if (controller && FindLocalMapping(controller.GetU32(StoreAttribute::BoardId),
                                           controller.GetGuid(StoreAttribute::ControllerId)) == 1)
            status->dwFlags = OBCS_DISABLED;
    } catch (const CobsException&) {
    }
}

void CMotionDevice::OnUpdateRemoveDevice(OBCOMMANDSTATUS* status) {
    if (!IsRemoteDevice()) {
        USHORT word = 0;
        // Only the return code matters here, not the status word. Another failure, such as
        // QUEL_E_BOARD_LOST, does not count as missing and leaves the removal disabled.
        const bool missing = quel_read_csr_rtn(DriverBoard(), &word) == QUEL_E_BOARD_NOT_ANSWERING;
        status->dwFlags = IsVirtualBoard() || missing ? OBCS_ENABLED : OBCS_DISABLED;
        return;
    }
    if (IsMappedToLocalSystem()) {
        status->dwFlags = OBCS_DISABLED;
        return;
    }
    // A device without a store object ends up disabled, just like one whose remote state is not 0.
    IobsObjectPtr object;
    FindDeviceObjectByBoard(object, nullptr);
    status->dwFlags =
        object && object.GetI32(StoreAttribute::RemoteState) == 0 ? OBCS_ENABLED : OBCS_DISABLED;
}

void CMotionDevice::OnUpdateSettingsCommands(OBCOMMANDSTATUS* status) {
    status->dwFlags = m_boardInfoLevel >= kSettingsCommandsLevel ? OBCS_ENABLED : OBCS_DISABLED;
}

void CMotionDevice::OnUpdateInitializeDevice(OBCOMMANDSTATUS* status) {
    status->dwFlags =
        m_boardInfoLevel >= kSettingsCommandsLevel && m_axisCount > 0 ? OBCS_ENABLED : OBCS_DISABLED;
}

void CMotionDevice::OnUpdateAddAxis(OBCOMMANDSTATUS* status) {
    ULONG type = 0;
    ULONG limit = 0;
    ULONG axes = 0;
    // The first failing read skips the others and disables the command by itself. With all three
    // read, a limit of 1 and 1 axis also disables it, since the count must be below the limit.
    const bool read = ReadServiceAttribute(AXVINIT_CONTROLLER_TYPE, type) &&
                      ReadServiceAttribute(AXVINIT_AXIS_LIMIT, limit) &&
                      ReadServiceAttribute(AXVINIT_AXIS_COUNT, axes);
    status->dwFlags =
        read && type == AXVINIT_SOFTWARE_CONTROLLER && axes < limit ? OBCS_ENABLED : OBCS_DISABLED;
}
