#include "demo_machine.h"

#include "guid_text.h"

#include <standin/guid_text.h>
#include <standin/store.h>

#include <algorithm>
#include <span>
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
constexpr ULONG kContains = 0xEEC0000C;
constexpr ULONG kSoftwareControllerType = 99;
constexpr ULONG kControllerId = 0xE0C1001A;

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

// The settings of one axis of a plug-in board, in the order of their nodes, each with the attribute
// that numbers it.
struct AxisSettings {
    GUID cls;
    ULONG numberAttribute;
    const char* name;
};
constexpr AxisSettings kBoardAxisSettings[] = {
    {standin::GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}"), 0x58C0004C, "Axis Configuration"},
    {standin::GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}"), 0x58C000FF, "Motion I/O"},
    {standin::GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}"), 0x58C0005E, "Control Loop"},
    {standin::GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}"), 0x58C0003B, "Find Reference"},
    {standin::GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}"), 0x58C0002B, "Gearing"},
    {standin::GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}"), 0x58C00020, "Digital I/O"},
    {standin::GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}"), 0x58C0001A, "ADC"},
    {standin::GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}"), 0x58C0001A, "Encoder"},
    {standin::GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}"), 0x58C00010, "Breakpoint and Trigger"},
    {standin::GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}"), 0x58C0002B, "PWM"},
};
// The settings of one axis of a software controller.
constexpr AxisSettings kSoftwareAxisSettings[] = {
    {standin::GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}"), 0x58C000AA, "Trajectory"},
    {standin::GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}"), 0x58C0005E, "Control Loop"},
};
constexpr GUID kSettingsContainer = standin::GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
// The axis classes of the software controllers of each driver family.
constexpr GUID kFamily1000Axis = standin::GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");
constexpr GUID kFamily3000Axis = standin::GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}");
constexpr ULONG kAxisObjects = 0xEEC0008B;
constexpr ULONG kSettingsType = 0x58C00011;
constexpr ULONG kAxisNumber = 0x58C0001E;

// A numbered axis, as its settings set holds it: a container of its settings on a plug-in board, an
// axis object with its settings on a software controller.
struct StoredAxis {
    int number;
    std::string name;
};

GUID AddAxis(standin::store::Builder& system, const GUID& settingsSet, bool software, ULONG family,
             const StoredAxis& axis) {
    const GUID node = software ? system.Add(family == 3000 ? kFamily3000Axis : kFamily1000Axis,
                                            {{kName, axis.name}, {kAxisNumber, std::to_string(axis.number)}})
                               : system.Add(kSettingsContainer, {{kName, axis.name}, {kSettingsType, "0"}});
    system.Link(settingsSet, node);
    const std::span<const AxisSettings> contents = software
                                                       ? std::span<const AxisSettings>(kSoftwareAxisSettings)
                                                       : std::span<const AxisSettings>(kBoardAxisSettings);
    for (const AxisSettings& settings : contents) {
        const GUID object = system.Add(
            settings.cls, {{kName, settings.name}, {settings.numberAttribute, std::to_string(axis.number)}});
        system.Link(node, object);
    }
    return node;
}

// A controller with a settings set "Default" (its current one, holding its axes and their settings)
// and an empty settings set "Spare"; both are made without the axes a new set comes with, so the
// demo's own axes are the only ones.
void AddController(standin::store::Builder& system, ULONG type, ULONG family,
                   std::vector<std::pair<ULONG, std::string>> values, const std::vector<StoredAxis>& axes) {
    const Series& series = SeriesOf(type);
    values.push_back({kBoardType, std::to_string(type)});
    values.push_back({kAxes, std::to_string(axes.size())});
    GUID controller = system.Add(series.controller, values);
    // The id a mapping of the controller copies: the controller's own.
    system.Set(controller, kControllerId, GuidText(controller));
    GUID settings = system.Add(series.settings,
                               {{kName, "Default"}, {kSettingsAxes, std::to_string(axes.size())}}, false);
    system.Link(controller, settings);
    system.Reference(controller, kCurrentSettings, settings);
    std::vector<GUID> axisObjects;
    for (const StoredAxis& axis : axes)
        axisObjects.push_back(AddAxis(system, settings, type == kSoftwareControllerType, family, axis));
    system.References(settings, kAxisObjects, axisObjects);
    // "Spare" holds an empty list of members, as a set whose axes were all removed.
    const GUID spare = system.Add(series.settings, {{kName, "Spare"}, {kSettingsAxes, "0"}}, false);
    system.References(spare, kContains, {});
    system.Link(controller, spare);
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

std::vector<std::pair<std::wstring, PasswordDigest>>
RemotePasswordDigests(const standin::driver::Machine& machine) {
    std::vector<std::pair<std::wstring, PasswordDigest>> digests;
    for (const standin::driver::RemoteSystem& system : machine.remoteSystems)
        if (const std::optional<PasswordDigest> digest = DigestFromHex(system.passwordDigest))
            digests.emplace_back(Wide(system.name), *digest);
    return digests;
}

} // namespace ombrio
