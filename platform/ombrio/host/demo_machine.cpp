#include "demo_machine.h"

#include <standin/guid_text.h>
#include <standin/store.h>

#include <algorithm>
#include <stdexcept>

namespace ombrio {

namespace {

constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kBoardId = 0x58C00015;
constexpr ULONG kBoardType = 0x58C00013;
constexpr ULONG kVirtual = 0x58C0002A;
constexpr ULONG kAxes = 0x58C0001C;
constexpr ULONG kAxisLimit = 0x58C0001E;
constexpr ULONG kRemoteState = 0x5AC00011;
constexpr ULONG kCurrentSettings = 0x20C00014;
constexpr ULONG kSettingsAxes = 0x58C000A3;
constexpr ULONG kSoftwareControllerType = 99;

// The store classes of a controller of a board type code and of its settings sets.
struct Series {
    ULONG type;
    GUID controller;
    GUID settings;
};
constexpr GUID kQ62xSettings = standin::GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kQ61xSettings = standin::GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
constexpr GUID kQ65xSettings = standin::GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr GUID kQ69xSettings = standin::GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");
constexpr GUID kLumoraSettings = standin::GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
constexpr Series kQ624 = {31, standin::GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}"), kQ62xSettings};
constexpr Series kSeries[] = {
    kQ624,
    {28, standin::GuidFromText("{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}"), kQ62xSettings},
    {32, standin::GuidFromText("{0C531F88-5985-43E8-8104-CD3256351969}"), kQ61xSettings},
    {34, standin::GuidFromText("{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}"), kQ65xSettings},
    {35, standin::GuidFromText("{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}"), kQ65xSettings},
    {71, standin::GuidFromText("{6992292D-8FA3-43E7-BF3B-B399CD150068}"), kQ69xSettings},
    {99, standin::GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}"), kLumoraSettings},
};

// Any other type code is stored as a Q62x controller.
const Series& SeriesOf(ULONG type) {
    for (const Series& series : kSeries)
        if (series.type == type)
            return series;
    return kQ624;
}

// The settings of an axis of a software controller, each with the attribute that numbers it and the
// axis's reference to it.
struct AxisSettings {
    GUID cls;
    ULONG numberAttribute;
    ULONG reference;
    const char* name;
};
constexpr AxisSettings kSoftwareAxisSettings[] = {
    {standin::GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}"), 0x58C000AA, 0x20C00015, "Trajectory"},
    {standin::GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}"), 0x58C0005E, 0x20C00018, "Control Loop"},
};
// The axis classes of the software controllers of each driver family.
constexpr GUID kFamily1000Axis = standin::GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");
constexpr GUID kFamily3000Axis = standin::GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}");
constexpr ULONG kAxisObjects = 0xEEC0008B;
constexpr ULONG kAxisNumber = 0x58C0001E;

// A numbered axis bound to a software controller.
struct StoredAxis {
    int number;
    std::string name;
};

GUID AddSoftwareAxis(standin::store::Builder& system, const GUID& settingsSet, ULONG family,
                     const StoredAxis& axis) {
    const GUID node = system.Add(family == 3000 ? kFamily3000Axis : kFamily1000Axis,
                                 {{kName, axis.name}, {kAxisNumber, std::to_string(axis.number)}});
    system.Link(settingsSet, node);
    for (const AxisSettings& settings : kSoftwareAxisSettings) {
        const GUID object = system.Add(
            settings.cls, {{kName, settings.name}, {settings.numberAttribute, std::to_string(axis.number)}});
        system.Link(node, object);
        system.Reference(node, settings.reference, object);
    }
    return node;
}

// A controller with a settings set "Default", its current one, and a settings set "Spare". The
// settings set of a plug-in board comes from the store complete, with its axes and their settings;
// that of a software controller holds the axes of the bound drives, each with its trajectory and
// control loop settings.
void AddController(standin::store::Builder& system, ULONG type, ULONG family,
                   std::vector<std::pair<ULONG, std::string>> values, const std::vector<StoredAxis>& axes) {
    const Series& series = SeriesOf(type);
    values.push_back({kBoardType, std::to_string(type)});
    values.push_back({kAxes, std::to_string(axes.size())});
    GUID controller = system.Add(series.controller, values);
    GUID settings = system.Add(series.settings, {{kName, "Default"}});
    system.Link(controller, settings);
    system.Reference(controller, kCurrentSettings, settings);
    if (type == kSoftwareControllerType) {
        std::vector<GUID> axisObjects;
        for (const StoredAxis& axis : axes)
            axisObjects.push_back(AddSoftwareAxis(system, settings, family, axis));
        system.References(settings, kAxisObjects, axisObjects);
        system.Set(settings, kSettingsAxes, std::to_string(axes.size()));
    }
    system.Link(controller, system.Add(series.settings, {{kName, "Spare"}}));
}

// A board's axes: those of a plug-in board, the bound drives of a software controller.
std::vector<StoredAxis> AxesOf(const standin::driver::Board& board) {
    std::vector<StoredAxis> axes;
    for (const standin::driver::Axis& axis : board.axes)
        axes.push_back({axis.number, "Axis " + std::to_string(axis.number)});
    for (const standin::driver::Drive& drive : board.drives)
        if (drive.axis != 0)
            axes.push_back(
                {drive.axis, drive.name.empty() ? "Axis " + std::to_string(drive.axis) : drive.name});
    return axes;
}

std::vector<StoredAxis> NumberedAxes(int count) {
    std::vector<StoredAxis> axes;
    for (int number = 1; number <= count; ++number)
        axes.push_back({number, "Axis " + std::to_string(number)});
    return axes;
}

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(std::max(
        0,
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1)));
    return wide;
}

} // namespace

std::string DemoMachineFile(const std::string& installationRoot) {
    return installationRoot + "Ombrio\\demo-machine.xml";
}

std::optional<standin::driver::Machine> SetUpMachine(const std::string& windowsPath, std::string* error) {
    std::optional<standin::driver::Machine> machine = standin::driver::ReadMachineFile(windowsPath, error);
    if (machine && !standin::driver::SetUpMachine(*machine, error))
        return std::nullopt;
    return machine;
}

bool StoreMachine(const standin::driver::Machine& machine) {
    try {
        standin::store::Builder local;
        for (const standin::driver::Board& board : machine.boards)
            AddController(local, board.type, board.family,
                          {{kName, board.name},
                           {kBoardId, std::to_string(board.id)},
                           {kVirtual, board.isVirtual ? "1" : "0"},
                           {kRemoteState, "0"}},
                          AxesOf(board));
        if (FAILED(local.Commit()))
            return false;
        for (const standin::driver::RemoteSystem& remote : machine.remoteSystems) {
            const std::wstring name = Wide(remote.name);
            standin::store::AddSystem(name);
            standin::store::Builder system(name);
            for (const standin::driver::RemoteController& controller : remote.controllers)
                AddController(system, controller.type, 1000,
                              {{kName, controller.name},
                               {kBoardId, std::to_string(controller.id)},
                               {kAxisLimit, std::to_string(controller.axes)},
                               {kRemoteState, std::to_string(controller.state)}},
                              NumberedAxes(controller.axes));
            if (FAILED(system.Commit()))
                return false;
        }
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::vector<std::wstring> RemoteSystemNames(const standin::driver::Machine& machine) {
    std::vector<std::wstring> names;
    for (const standin::driver::RemoteSystem& system : machine.remoteSystems)
        names.push_back(Wide(system.name));
    return names;
}

} // namespace ombrio
