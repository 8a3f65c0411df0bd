/*
 * Turns a machine description into store objects: controllers with their settings sets, axes and
 * references for each remote system and, on request, for the local one. StoreMachine writes the
 * remote systems first, because that yields the controller ids the local mapped devices refer to.
 * ControllerWriter does the work for both sides and takes its ids from StableIds, which makes them
 * depend on the order in which objects are created. SetUpMachine is a separate step that reads the
 * description and hands it to the driver, and the last two functions draw lists of the remote
 * systems from it.
 */
#include "demo_machine.h"

#include "guid_text.h"

#include <standin/guid_text.h>
#include <standin/machine_classes.h>
#include <standin/store.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>

namespace ombrio {

namespace {

// Attribute ids of the controllers, settings sets and axes. Their values are handed to the store
// as text, with numbers in decimal.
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
constexpr ULONG kControllerId = 0xE0C1001A;
constexpr ULONG kEnabled = 0x58C0012A;
constexpr ULONG kAxisObjects = 0xEEC0008B;
constexpr ULONG kSettingsType = 0x58C00011;

// A mapped device's object, as the mapping writes it.
constexpr GUID kBindableController = standin::GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
constexpr ULONG kMapped = 0x5AC00009;
// This is the same number as kBoardType: what an attribute means depends on the class of its
// object, so this group fits only kBindableController.
constexpr ULONG kRemoteBoardId = 0x58C00013;
constexpr ULONG kMappedBoardType = 0x58C00014;
constexpr ULONG kMappedBoardId = 0x58C00017;
constexpr ULONG kRemoteMachine = 0xB8C00015;
constexpr ULONG kRemoteMachineName = 0xB8C00016;
constexpr ULONG kRemoteControllerId = 0xE0C10019;

// The store classes of a controller of a board type code and of its settings sets.
struct Series {
    // The type code is the lookup key. Codes may share a settings class while each has a
    // controller class of its own, as 28 and 31 do.
    ULONG type;
    GUID controller;
    GUID settings;
};
constexpr GUID kQ62xSettings = standin::GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kQ61xSettings = standin::GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
constexpr GUID kQ65xSettings = standin::GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr GUID kQ69xSettings = standin::GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");
constexpr GUID kLumoraSettings = standin::GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
// Kept apart from the table so that SeriesOf can return it for a code the table lacks.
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
    // Only the classes fall back: for a code such as 50, Write still stores 50 as the board type
    // if the type is to be stored.
    return kQ624;
}

constexpr GUID kSettingsContainer = standin::GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");

std::wstring Wide(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    // The conversion counts the terminating null, which is cut off again: "Lab" has a buffer of 4,
    // yields 4 and is resized to 3. A failed conversion returns 0, and the lower bound of 0 then
    // makes the result an empty string instead of a huge size.
    wide.resize(static_cast<size_t>(std::max(
        0,
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1)));
    return wide;
}

// The ids of a controller's objects, the same at every start: made from the system's name, the
// board ID and each object's place among the controller's objects, so that what another start stored
// of them (a mapping, say) finds them again.
class StableIds {
public:
    StableIds(const std::string& system, int board) {
        // This is the 64-bit FNV-1a hash of the system name. The letters A to Z are hashed as
        // lower case, so "LAB" and "lab" lead to the same ids.
        uint64_t hash = 0xCBF29CE484222325ull;
        for (unsigned char c : system) {
            hash ^= c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
            hash *= 0x100000001B3ull;
        }
        // The board ID goes into the bits from 48 up, so boards 1 and 2 of one system start from
        // different seeds.
        seed_ = hash ^ (static_cast<uint64_t>(board) << 48);
    }
    // Each call uses two counter values, the third one 4 and 5, so an id depends on how many came
    // before it. Creating another object in the middle of ControllerWriter's work shifts the ids
    // of all that follow, and references stored at an earlier start no longer find them.
    GUID Next() {
        const uint64_t high = Mix(seed_ + 2 * count_), low = Mix(seed_ + 2 * count_ + 1);
        ++count_;
        GUID id{};
        id.Data1 = static_cast<ULONG>(high >> 32);
        id.Data2 = static_cast<USHORT>(high >> 16);
        // The upper four bits are replaced by the version digit 5 of a GUID, so only the low 12
        // bits of this half are used.
        id.Data3 = static_cast<USHORT>((high & 0x0FFF) | 0x5000); // a name-based id
        for (int i = 0; i < 8; ++i)
            id.Data4[i] = static_cast<BYTE>(low >> (56 - 8 * i));
        // The top two bits are set to binary 10, the standard GUID variant: 0xFF becomes 0xBF.
        id.Data4[0] = static_cast<BYTE>((id.Data4[0] & 0x3F) | 0x80);
        return id;
    }

private:
    // The mixing step of SplitMix64, which spreads neighbouring counter values over all 64 bits.
    // Each operation can be undone, so different inputs never give the same output. Changing a
    // constant changes every id made here.
    static uint64_t Mix(uint64_t value) {
        value += 0x9E3779B97F4A7C15ull;
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        return value ^ (value >> 31);
    }
    uint64_t seed_;
    uint64_t count_ = 0;
};

// Stores one controller's objects into one configuration.
class ControllerWriter {
public:
    // The builder and the board are held by reference and must outlive the writer. Use one writer
    // per controller, as the id sequence starts with it.
    ControllerWriter(standin::store::Builder& system, const std::string& systemName,
                     const standin::driver::Board& board)
        : system_(system), board_(board), ids_(systemName, board.id) {}

    // The controller object with the values given, and its settings sets and references.
    GUID Write(std::vector<std::pair<ULONG, std::string>> values, bool remote) {
        const Series& series = SeriesOf(board_.type);
        // A board can leave its type out of the stored values; the class of the controller object
        // follows the type all the same.
        if (board_.stored.typeStored)
            values.push_back({kBoardType, std::to_string(board_.type)});
        values.push_back({kAxes, std::to_string(standin::driver::AxisCount(board_))});
        if (!board_.stored.enabled)
            values.push_back({kEnabled, "0"});
        // The controller is created before its sets, so it always gets the first id of the
        // sequence and the sets have an object to be linked to.
        const GUID controller = Add(series.controller, values);
        // The id a mapping of the controller copies: the controller's own.
        system_.Set(controller, kControllerId, GuidText(controller));
        // Only a missing list brings the two standard sets. A list that is present but empty
        // leaves the controller without any.
        if (board_.stored.settingsSets) {
            for (const standin::driver::SettingsSet& set : *board_.stored.settingsSets)
                AddSettingsSet(controller, series, set);
        } else {
            // Both sets are made without the axes a new set comes with, so the machine's own axes are
            // the only ones; a remote controller's sets hold none.
            AddSettingsSet(
                controller, series,
                {"Default", true, remote ? std::vector<standin::driver::SettingsMember>{} : BoardAxes()});
            AddSettingsSet(controller, series, {"Spare", false, {}});
        }
        // These objects come last, so adding a reference to a description does not change the ids
        // of the settings sets and axes.
        for (const standin::driver::ControllerReference& reference : board_.stored.references)
            system_.Reference(controller, reference.attribute, AddObject(reference.object));
        return controller;
    }

private:
    GUID Add(const GUID& cls, const std::vector<std::pair<ULONG, std::string>>& values,
             bool defaults = true) {
        // Controllers, sets, axes and their settings are all created through this call, so each
        // takes exactly one id, in order of creation.
        return system_.Add(cls, values, defaults, ids_.Next());
    }

    GUID AddObject(const standin::driver::StoredObject& object) {
        std::vector<std::pair<ULONG, std::string>> values{{kName, object.name}};
        // An attribute of 0 means that the object has no number to store.
        if (object.numberAttribute)
            values.push_back({object.numberAttribute, std::to_string(object.number)});
        return Add(object.cls, values);
    }

    // A board's axes: those of a plug-in board, the bound drives of a software controller.
    std::vector<standin::driver::SettingsMember> BoardAxes() const {
        std::vector<standin::driver::SettingsMember> axes;
        for (const standin::driver::Axis& axis : board_.axes)
            axes.push_back(standin::driver::SettingsAxis{axis.number, "Axis " + std::to_string(axis.number)});
        // A drive on axis 0 is not bound and is left out. A bound drive without a name is called
        // after its axis, for example "Axis 3".
        for (const standin::driver::Drive& drive : board_.drives)
            if (drive.axis != 0)
                axes.push_back(standin::driver::SettingsAxis{
                    drive.axis, drive.name.empty() ? "Axis " + std::to_string(drive.axis) : drive.name});
        return axes;
    }

    bool Software() const { return board_.type == standin::driver::kSoftwareController; }

    // A numbered axis, as its settings set holds it: a container of its settings on a plug-in board, an
    // axis object with its settings on a software controller.
    GUID AddAxis(const standin::driver::SettingsAxis& axis) {
        using namespace standin::machine;
        const std::string number = std::to_string(axis.number);
        // A software controller's axis may name its own class, but the attribute that holds its
        // number still comes from the class of the board's family.
        const GUID node =
            Software() ? Add(axis.axisClass.value_or(AxisClassOfFamily(board_.family).cls),
                             {{kName, axis.name}, {AxisClassOfFamily(board_.family).numberAttribute, number}})
                       : Add(kSettingsContainer,
                             {{kName, axis.name}, {kSettingsType, std::to_string(axis.containerKind)}});
        const std::span<const StoredClass> contents =
            Software() ? std::span<const StoredClass>(kSoftwareAxisSettings)
                       : std::span<const StoredClass>(kBoardAxisSettings);
        // Each settings object carries the number of its axis and is linked below the axis node,
        // which therefore has to exist first.
        for (const StoredClass& settings : contents)
            system_.Link(node,
                         AddObject({settings.cls, settings.numberAttribute, axis.number, settings.name}));
        return node;
    }

    // A settings set with its axes and the settings it holds in an axis's place; a set that holds
    // nothing has an empty list of members, as a set whose axes were all removed.
    void AddSettingsSet(const GUID& controller, const Series& series,
                        const standin::driver::SettingsSet& set) {
        // The stored count covers every member, not just the numbered axes: two axes and one other
        // object give 3. The final false asks for a set without defaults, so that no axes appear
        // beyond those added below.
        const GUID object = Add(
            series.settings, {{kName, set.name}, {kSettingsAxes, std::to_string(set.members.size())}}, false);
        system_.Link(controller, object);
        // Each set is linked to the controller, but the reference to the settings in use is
        // written only for a set marked as current.
        if (set.current)
            system_.Reference(controller, kCurrentSettings, object);
        // The members are collected in the order of the description, and that is the order of the
        // reference array written at the end.
        std::vector<GUID> members;
        for (const standin::driver::SettingsMember& member : set.members) {
            const auto* axis = std::get_if<standin::driver::SettingsAxis>(&member);
            members.push_back(axis ? AddAxis(*axis)
                                   : AddObject(std::get<standin::driver::StoredObject>(member)));
            system_.Link(object, members.back());
        }
        if (members.empty())
            system_.References(object, kContains, {});
        else
            system_.References(object, kAxisObjects, members);
    }

    standin::store::Builder& system_;
    const standin::driver::Board& board_;
    StableIds ids_;
};

// The ids of the remote controllers stored, by system (in lower case) and board ID.
using RemoteControllerIds = std::map<std::pair<std::wstring, int>, GUID>;

// Only A to Z are folded. Keys of RemoteControllerIds must pass through here both when stored and
// when looked up, or names that differ in case would miss each other.
std::wstring Folded(std::wstring name) {
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    });
    return name;
}

bool StoreRemoteSystems(const standin::driver::Machine& machine, RemoteControllerIds& ids) {
    for (const standin::driver::RemoteSystem& remote : machine.remoteSystems) {
        const std::wstring name = Wide(remote.name);
        // The system is added to the store before a builder is opened on it by name.
        standin::store::AddSystem(name);
        standin::store::Builder system(name);
        for (const standin::driver::RemoteController& controller : remote.controllers) {
            const standin::driver::Board& board = controller.board;
            // The id is kept under the folded name and the board ID, the same pair a mapped device
            // gives to find its controller.
            ids[{Folded(name), board.id}] =
                ControllerWriter(system, remote.name, board)
                    .Write({{kName, board.name},
                            {kBoardId, std::to_string(board.id)},
                            {kVirtual, board.isVirtual ? "1" : "0"},
                            {kAxisLimit, std::to_string(standin::driver::AxisCount(board))},
                            {kRemoteState, std::to_string(controller.state)}},
                           true);
        }
        // Each system is committed by itself, so a failure ends the loop while the systems before
        // it stay stored.
        if (FAILED(system.Commit()))
            return false;
    }
    return true;
}

// A mapped device as Map to local machine makes it, named after its remote controller.
void AddMappedDevice(standin::store::Builder& local, const standin::driver::Machine& machine,
                     const standin::driver::MappedDevice& device, const RemoteControllerIds& ids) {
    // The device must refer to a controller that StoreRemoteSystems has written: the lookup of its
    // id below throws when the pair of system and board ID is unknown.
    const std::wstring system = Folded(Wide(device.system));
    std::string remoteName;
    ULONG type = 0;
    for (const standin::driver::RemoteSystem& remote : machine.remoteSystems)
        if (Folded(Wide(remote.name)) == system)
            for (const standin::driver::RemoteController& controller : remote.controllers)
                if (controller.board.id == device.controller) {
                    remoteName = controller.board.name;
                    type = controller.board.type;
                }
    // A device without a name gets one made from its parts: controller "Press" on system "LAB",
    // mapped as 5, becomes "Press on LAB (5)".
    std::vector<std::pair<ULONG, std::string>> values = {
        {kRemoteState, "1"},
        {kMapped, "1"},
        {kRemoteBoardId, std::to_string(device.controller)},
        {kRemoteMachine, device.system},
        {kRemoteControllerId, GuidText(ids.at({system, device.controller}))},
        {kRemoteMachineName, device.system},
        {kMappedBoardId, std::to_string(device.id)},
        {kName, device.name.empty()
                    ? remoteName + " on " + device.system + " (" + std::to_string(device.id) + ")"
                    : device.name},
    };
    if (device.typeStored)
        values.push_back({kMappedBoardType, std::to_string(type)});
    // The seed name differs from the "local" used for boards, so a mapped device and a board that
    // both have the number 1 still get different ids. A mapping is a single object and needs only
    // the first id.
    StableIds id("local mapped", device.id);
    local.Add(kBindableController, values, true, id.Next());
}

bool StoreLocalMachine(const standin::driver::Machine& machine, const RemoteControllerIds& ids) {
    // The boards and the mapped devices go through one builder, so a single commit covers them
    // all.
    standin::store::Builder local;
    for (const standin::driver::Board& board : machine.boards)
        ControllerWriter(local, "local", board)
            .Write({{kName, board.name},
                    {kBoardId, std::to_string(board.id)},
                    {kVirtual, board.isVirtual ? "1" : "0"},
                    {kRemoteState, "0"}},
                   false);
    for (const standin::driver::MappedDevice& device : machine.mappedDevices)
        AddMappedDevice(local, machine, device, ids);
    return SUCCEEDED(local.Commit());
}

} // namespace

std::string DemoMachineFile(const std::string& installationRoot) {
    // No separator is added, so the installation root must end with a backslash.
    return installationRoot + "Ombrio\\demo-machine.xml";
}

std::optional<standin::driver::Machine> SetUpMachine(const std::string& windowsPath, std::string* error) {
    std::optional<standin::driver::Machine> machine = standin::driver::ReadMachineFile(windowsPath, error);
    // A machine is returned only once the driver has accepted it. When the file could not be read,
    // the empty result from the reader is passed on and the driver is not called.
    if (machine && !standin::driver::SetUpMachine(*machine, error))
        return std::nullopt;
    return machine;
}

bool StoreMachine(const standin::driver::Machine& machine, bool local) {
    try {
        RemoteControllerIds ids;
        // The left side has to run first, as it fills the ids that the local mapped devices need.
        // Without the local flag only the remote systems are written, which leaves an already
        // filled local store as it is.
        return StoreRemoteSystems(machine, ids) && (!local || StoreLocalMachine(machine, ids));
    } catch (const std::invalid_argument&) {
        // A value refused by this exception is reported like a failed commit, so the caller has a
        // single kind of failure to handle.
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
    // A system whose digest text cannot be read is left out, so this list may be shorter than that
    // of RemoteSystemNames; match the two by name and not by position.
    for (const standin::driver::RemoteSystem& system : machine.remoteSystems)
        if (const std::optional<PasswordDigest> digest = DigestFromHex(system.passwordDigest))
            digests.emplace_back(Wide(system.name), *digest);
    return digests;
}

} // namespace ombrio
