#include "demo_machine.h"

#include "guid_text.h"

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

void AddController(standin::store::Builder& system, ULONG type,
                   std::vector<std::pair<ULONG, std::string>> values, int axes) {
    const Series& series = SeriesOf(type);
    values.push_back({kBoardType, std::to_string(type)});
    values.push_back({kAxes, std::to_string(axes)});
    GUID controller = system.Add(series.controller, values);
    // The id a mapping of the controller copies: the controller's own.
    system.Set(controller, kControllerId, GuidText(controller));
    GUID settings = system.Add(series.settings, {{kName, "Default"}, {kSettingsAxes, std::to_string(axes)}});
    system.Link(controller, settings);
    system.Reference(controller, kCurrentSettings, settings);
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
            AddController(local, board.type,
                          {{kName, board.name},
                           {kBoardId, std::to_string(board.id)},
                           {kVirtual, board.isVirtual ? "1" : "0"},
                           {kRemoteState, "0"}},
                          standin::driver::AxisCount(board));
        if (FAILED(local.Commit()))
            return false;
        for (const standin::driver::RemoteSystem& remote : machine.remoteSystems) {
            const std::wstring name = Wide(remote.name);
            standin::store::AddSystem(name);
            standin::store::Builder system(name);
            for (const standin::driver::RemoteController& controller : remote.controllers)
                AddController(system, controller.type,
                              {{kName, controller.name},
                               {kBoardId, std::to_string(controller.id)},
                               {kAxisLimit, std::to_string(controller.axes)},
                               {kRemoteState, std::to_string(controller.state)}},
                              controller.axes);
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
