// The initialization library as the module binds it: its exports by ordinal and its service object,
// over boards of the simulated machine and settings sets of the store.
#include <atlbase.h>
#include <AXVInit.h>
#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

// Lets the tests open the local configuration themselves and follow references from object to
// object, where the store helpers read a value by an object's GUID.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace axv = standin::axvinit;
namespace store = standin::store;

// The class of the controllers that AddController makes, and of the one on the remote system in
// the mapping test.
constexpr GUID kMotionController = {
    0x0D195B04, 0x376F, 0x416B, {0x82, 0xB3, 0x58, 0xE4, 0xC8, 0xA5, 0xFC, 0x5F}};
// The class of the device in the local configuration that the mapping test ties to a controller of
// another system.
constexpr GUID kBindableController = {
    0xCEBA81E0, 0xF47C, 0x4FDB, {0xA0, 0x90, 0x11, 0xE2, 0xEA, 0x0D, 0x7F, 0x37}};
constexpr GUID kQ62xSettings = {0x178A75BF, 0xC7BA, 0x488A, {0x96, 0x5D, 0xD0, 0x3F, 0x88, 0x3E, 0x79, 0xB1}};
// Controllers, settings sets and mapped devices all keep their name under this one attribute.
constexpr ULONG kName = 0xB8C0000B;

// Each test gets an empty store, no boards, a cleared call record and one reference to the service
// object. Exports are reached by ordinal through Bind, methods through services; the results are
// then checked against the store, the driver or the library's own record.
class InitLibrary : public testing::Test {
protected:
    // The resets come first because store, driver and library state outlive a single test.
    // axv::Reset leaves the service object's reference count alone, so a reference leaked by one
    // test would still be counted in the next; TearDown checks for that.
    void SetUp() override {
        store::Reset();
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::driver::Reset();
        axv::Reset();
        library = LoadLibraryA(standin::ToWindowsPath(AXVINIT_PATH).c_str());
        ASSERT_NE(library, nullptr);
        CComPtr<IUnknown> unknown;
        ASSERT_EQ(Bind<decltype(&AXVInit_GetServices)>(31)(&unknown), S_OK);
        // The local pointer gives its reference back when SetUp ends, so the one taken here is the
        // only one left: the count goes 1, 2, 1.
        ASSERT_EQ(unknown->QueryInterface(__uuidof(IAXVInitServices), reinterpret_cast<void**>(&services)),
                  S_OK);
    }
    void TearDown() override {
        // Released by hand, before the count is read and before the library is unloaded. The smart
        // pointer is null afterwards, so its destructor makes no call into an unloaded library. A
        // count other than 0 means that the test kept a reference of its own.
        services.Release();
        EXPECT_EQ(axv::ServiceReferences(), 0);
        FreeLibrary(library);
        store::Reset();
        standin::driver::Reset();
    }

    // MAKEINTRESOURCEA makes GetProcAddress look the export up by number. Nothing checks the
    // function type against the ordinal, so each use must pair them correctly: 4
    // AXVInit_GetBoardAttribute, 13 AXVInit_SetResourceName, 29 AXVInit_Open, 30 AXVInit_Close, 31
    // AXVInit_GetServices, 36 AXVInit_ApplyBoardConfiguration.
    template <class Function> Function Bind(WORD ordinal) {
        auto function = reinterpret_cast<Function>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
        EXPECT_NE(function, nullptr) << ordinal;
        return function;
    }

    // A controller of the board in the local configuration with settings sets of these names, the
    // first one current.
    GUID AddController(int board, std::vector<std::string> sets) {
        store::Builder local;
        GUID controller =
            local.Add(kMotionController, {{kName, "Board"}, {0x58C00015, std::to_string(board)}});
        for (size_t i = 0; i < sets.size(); ++i) {
            // The sets differ in 0x58C000A3 as well as in name: the first holds 1, the second 2
            // and so on. The copy test tells by this value whether the source's contents arrived.
            GUID set = local.Add(kQ62xSettings, {{kName, sets[i]}, {0x58C000A3, std::to_string(i + 1)}});
            local.Link(controller, set);
            // The controller's 0x20C00014 reference is what makes a set the current one; the other
            // sets are only linked.
            if (i == 0)
                local.Reference(controller, 0x20C00014, set);
        }
        // Committed, so that a later HasPendingChanges reports only what the library itself left
        // open.
        EXPECT_EQ(local.Commit(), S_OK);
        return controller;
    }
    // Checks the status and returns the value. 0xDEAD stays in place when the library writes
    // nothing, so an unwritten result can't pass for a plausible 0.
    ULONG Attribute(ULONG board, ULONG attribute, ULONG axis = 0, LONG expected = 0) {
        ULONG value = 0xDEAD;
        EXPECT_EQ(services->GetAttribute(board, axis, 0, attribute, &value), expected) << attribute;
        return value;
    }
    // The size given must not exceed the 256 bytes of the local buffer; a smaller one tests the
    // cutting.
    std::string Text(ULONG board, ULONG attribute, ULONG axis = 0, ULONG size = 256) {
        char buffer[256] = {};
        EXPECT_EQ(services->GetStringAttribute(board, axis, 0, attribute, buffer, &size), 0) << attribute;
        return buffer;
    }

    HMODULE library = nullptr;
    CComPtr<IAXVInitServices> services;
};

TEST_F(InitLibrary, ExportsItsFunctionsByOrdinalAndHandsOutOneCountedServiceObject) {
    for (WORD ordinal : {4, 13, 14, 29, 30, 31, 36})
        EXPECT_NE(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
    // The count covers the fixture's own pointer only; the second AXVInit_GetServices below hands
    // out the same object and raises it to 2.
    EXPECT_EQ(axv::ServiceReferences(), 1);
    CComPtr<IUnknown> again;
    Bind<decltype(&AXVInit_GetServices)>(31)(&again);
    EXPECT_EQ(again.p, static_cast<IUnknown*>(services.p));
    EXPECT_EQ(axv::ServiceReferences(), 2);
    IUnknown* other = nullptr;
    // A refused interface takes no reference, so there is nothing to release here.
    EXPECT_EQ(services->QueryInterface(IID_IStream, reinterpret_cast<void**>(&other)), E_NOINTERFACE);
}

TEST_F(InitLibrary, BoardAttributesComeFromTheMachine) {
    // The axis numbers have a gap, so that the count (3) and the highest number (4) can't be
    // mistaken for each other.
    standin::driver::AddBoard(
        {.id = 1, .type = 31, .axes = {{.number = 1}, {.number = 2}, {.number = 4}}, .memoryManager = true});
    // Only the first of the two drives has an axis, so the board's axis count is 1, not 2.
    standin::driver::AddBoard(
        {.id = 3,
         .type = 99,
         .drives = {{.type = 2001, .id = 7, .axis = 2, .name = "X"}, {.type = 2100, .id = 8}}});
    struct Case {
        ULONG board, attribute, axis, value;
    };
    const Case cases[] = {
        {1, AXVINIT_AXIS_COUNT, 0, 3},          {1, AXVINIT_DEVICE_KIND, 0, 5},
        {1, AXVINIT_AXIS_LIMIT, 0, 4},          {1, AXVINIT_MEMORY_MANAGER, 0, 1},
        {1, AXVINIT_CONTROLLER_TYPE, 0, 31},    {1, AXVINIT_ENABLED, 0, 1},
        {3, AXVINIT_AXIS_COUNT, 0, 1},          {3, AXVINIT_DEVICE_KIND, 0, 9},
        {3, AXVINIT_AXIS_LIMIT, 0, 8},          {3, AXVINIT_CONTROLLER_TYPE, 0, 99},
        {3, AXVINIT_AXIS_DEVICE_TYPE, 2, 2001}, {3, AXVINIT_AXIS_DEVICE_ID, 2, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Attribute(c.board, c.attribute, c.axis), c.value) << c.board << "/" << c.attribute;
    // No drive of board 3 sits on axis 1, which makes the attribute unknown there, while the same
    // attribute on axis 2 answers 7.
    Attribute(3, AXVINIT_AXIS_DEVICE_ID, 1, axv::kUnknownAttribute);
    Attribute(2, AXVINIT_AXIS_COUNT, 0, axv::kUnknownBoard);
    Attribute(1, 777, 0, axv::kUnknownAttribute);
    EXPECT_EQ(services->GetAttribute(1, 0, 0, 0, nullptr), axv::kBadArgument);

    // The export is called inside the bracket, which the service object's methods above do
    // without.
    AXVInit_Open();
    ULONG kind = 0;
    EXPECT_EQ(Bind<decltype(&AXVInit_GetBoardAttribute)>(4)(3, 0, AXVINIT_DEVICE_KIND, &kind), 0);
    AXVInit_Close();
    EXPECT_EQ(kind, 9u);
    EXPECT_EQ(Text(3, AXVINIT_AXIS_NAME, 2), "X");
    // An axis without a name of its own answers a name made from its number.
    EXPECT_EQ(Text(1, AXVINIT_AXIS_NAME, 4), "Axis 4");
}

TEST_F(InitLibrary, ListsTheAxesInUseByTheCountProtocol) {
    // Added out of order on purpose: the list must come back ascending, as 1, 2, 4.
    standin::driver::AddBoard({.id = 1, .axes = {{.number = 4}, {.number = 1}, {.number = 2}}});
    ULONG count = 99;
    ASSERT_EQ(services->GetAttributeList(1, 0, 0, AXVINIT_AXES_IN_USE, 0, nullptr, &count), 0);
    ASSERT_EQ(count, 3u);
    ULONG axes[2] = {};
    // With room for two of the three axes, the count tells the values written, 2, and no longer
    // the total.
    ASSERT_EQ(services->GetAttributeList(1, 0, 0, AXVINIT_AXES_IN_USE, 2, axes, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(axes[0], 1u);
    EXPECT_EQ(axes[1], 2u);
    EXPECT_EQ(services->GetAttributeList(1, 0, 0, AXVINIT_AXES_IN_USE, 2, nullptr, &count),
              axv::kBadArgument);
}

TEST_F(InitLibrary, EnabledFlagIsTheOneSettableAttribute) {
    standin::driver::AddBoard({.id = 3, .type = 99});
    EXPECT_EQ(services->SetAttribute(3, 0, 0, AXVINIT_ENABLED, 0), 0);
    // The new value is read back at once, although SaveAttributes has not been called.
    EXPECT_EQ(Attribute(3, AXVINIT_ENABLED), 0u);
    EXPECT_EQ(services->SetAttribute(3, 0, 0, AXVINIT_AXIS_LIMIT, 2), axv::kReadOnly);
    EXPECT_EQ(services->SetAttribute(4, 0, 0, AXVINIT_ENABLED, 0), axv::kUnknownBoard);
}

TEST_F(InitLibrary, SettingsNamesOfTheBoardsController) {
    AddController(2, {"Default", "Long settings name", "Spare"});
    ULONG count = 0, longest = 0;
    // This call must precede GetSettingsNames: the library remembers the longest length per board
    // and refuses to fill buffers without it.
    ASSERT_EQ(services->GetSettingsNameCount(2, &count, &longest), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(longest, 18u);
    // 18 characters plus the terminator make 19 bytes each. The question marks would show up in
    // the comparison if a terminator were missing.
    std::vector<std::string> buffers(count, std::string(longest + 1, '?'));
    std::vector<LPSTR> names;
    for (std::string& buffer : buffers)
        names.push_back(buffer.data());
    ASSERT_EQ(services->GetSettingsNames(2, 0, 0, names.data(), &count), 0);
    EXPECT_EQ(count, 3u);
    EXPECT_STREQ(names[1], "Long settings name");
    EXPECT_STREQ(names[2], "Spare");
    ULONG scratch = 0;
    // Starting at 3, one past the last index, is no error: it succeeds with no names written.
    EXPECT_EQ(services->GetSettingsNames(2, count, 0, names.data(), &scratch), 0);
    EXPECT_EQ(scratch, 0u);
    EXPECT_EQ(Text(2, AXVINIT_SETTINGS_NAME), "Default");
    // Four bytes hold three characters and the terminator.
    EXPECT_EQ(Text(2, AXVINIT_SETTINGS_NAME, 0, 4), "Def") << "cut to the buffer";
    EXPECT_EQ(services->GetSettingsNameCount(5, &count, &longest), axv::kUnknownBoard);
}

TEST_F(InitLibrary, NamesTheCurrentSettingsSetOnSaveAndCommitsIt) {
    GUID controller = AddController(2, {"Default", "Spare"});
    // A name that another set of the same controller bears is refused, as is an empty one.
    EXPECT_EQ(services->SetStringAttribute(2, 0, 0, AXVINIT_SETTINGS_NAME, "Spare", 5), axv::kRefusedName);
    EXPECT_EQ(services->SetStringAttribute(2, 0, 0, AXVINIT_SETTINGS_NAME, "", 0), axv::kRefusedName);
    EXPECT_EQ(services->SetStringAttribute(2, 0, 0, AXVINIT_SETTINGS_NAME, "Default", 7), 0)
        << "its own name";
    ASSERT_EQ(services->SetStringAttribute(2, 0, 0, AXVINIT_SETTINGS_NAME, "Tuned", 5), 0);
    // The waiting name is already answered to readers, while the store below shows no change until
    // SaveAttributes.
    EXPECT_EQ(Text(2, AXVINIT_SETTINGS_NAME), "Tuned");
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    ASSERT_EQ(services->SaveAttributes(2), 0);
    // The set's GUID is found through the controller's reference, which proves that the current
    // set was renamed and not the spare one.
    GUID current = GUID_NULL;
    CComPtr<IobsConfiguration> local;
    obsGetConfiguration(L"local", 0, &local);
    CComPtr<IobsObject> object, set;
    local->GetObject(controller, &object);
    object->GetReference(0x20C00014, &set);
    set->GetID(&current);
    EXPECT_EQ(store::CurrentValue(L"local", current, kName), "Tuned");
    EXPECT_EQ(store::DurableValue(L"local", current, kName), "Tuned") << "the save makes it durable";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(services->SaveAttributes(7), axv::kUnknownBoard);
}

TEST_F(InitLibrary, CopiesTheSourceSettingsIntoTheTargetOrFails) {
    GUID controller = AddController(2, {"Default", "Spare"});
    EXPECT_EQ(services->CopySettings(2, "Missing", "Default"), axv::kNoSettings);
    // Default starts with 1 in 0x58C000A3 and Spare with 2, so reading 2 from the current set
    // below proves the copy. It is committed by the call itself, without SaveAttributes.
    ASSERT_EQ(services->CopySettings(2, "Spare", "Default"), 0);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    CComPtr<IobsConfiguration> local;
    obsGetConfiguration(L"local", 0, &local);
    CComPtr<IobsObject> object, set;
    local->GetObject(controller, &object);
    object->GetReference(0x20C00014, &set);
    ULONG axes = 0;
    set->GetU32(0x58C000A3, &axes);
    EXPECT_EQ(axes, 2u);

    AddController(3, {"Default", "Spare"});
    // Makes the read of this one value fail, so the copy must give up with a store failure.
    store::InjectFault({.method = "IobsObject::GetU32", .attribute = 0x58C000A3});
    EXPECT_EQ(services->CopySettings(3, "Spare", "Default"), axv::kStoreFailure)
        << "a value that cannot be read is no value to leave out";
    store::ClearFaults();
}

TEST_F(InitLibrary, RecordsRenamesAndExportsCalledOutsideTheBracket) {
    AddController(2, {"Default"});
    auto rename = Bind<decltype(&AXVInit_SetResourceName)>(13);
    auto open = Bind<decltype(&AXVInit_Open)>(29);
    auto close = Bind<decltype(&AXVInit_Close)>(30);
    open();
    EXPECT_EQ(rename(2, 1, 131, "Moves", 5), 0);
    EXPECT_EQ(rename(2, 1, 131, "", 0), axv::kRefusedName);
    close();
    // This call fails on two counts, after the close and for a board without a controller, and is
    // recorded all the same.
    EXPECT_EQ(rename(9, 0, 0, "Other", 5), axv::kUnknownBoard);
    Bind<decltype(&AXVInit_ApplyBoardConfiguration)>(36)(0);
    EXPECT_EQ(axv::OpenCount(), 1);
    EXPECT_EQ(axv::CloseCount(), 1);
    // Only the calls made after the close are listed; the two renames inside the bracket are not.
    EXPECT_EQ(axv::UnbracketedCalls(),
              (std::vector<std::string>{"AXVInit_SetResourceName", "AXVInit_ApplyBoardConfiguration"}));
    const std::vector<axv::ResourceRename> renames = axv::ResourceRenames();
    // Refused renames are kept too: the accepted one, the empty name and the unknown board make
    // three.
    ASSERT_EQ(renames.size(), 3u);
    EXPECT_EQ(renames[0].category, 131u);
    EXPECT_EQ(renames[0].name, "Moves");
    EXPECT_TRUE(renames[0].bracketed);
    EXPECT_FALSE(renames[2].bracketed);
    EXPECT_EQ(axv::AppliedBoards(), std::vector<ULONG>{0});
}

TEST_F(InitLibrary, ApplyingGivesMappedDevicesABoardOfTheRemoteController) {
    store::AddSystem(L"LAB-PC");
    store::Builder remote(L"LAB-PC");
    // Board 4 of the other system. The local device below names the same 4 and the system LAB-PC,
    // and the 2 given here comes back as the mapped board's axis count.
    remote.Add(kMotionController, {{kName, "Remote"}, {0x58C00015, "4"}, {0x58C0001C, "2"}});
    ASSERT_EQ(remote.Commit(), S_OK);
    store::Builder local;
    local.Add(kBindableController, {{kName, "Remote (6)"},
                                    {0x58C00017, "6"},
                                    {0x58C00014, "31"},
                                    {0x58C00013, "4"},
                                    {0xB8C00015, "LAB-PC"}});
    ASSERT_EQ(local.Commit(), S_OK);
    // Applying for board 5 succeeds but must not create the device's board 6.
    EXPECT_EQ(Bind<decltype(&AXVInit_ApplyBoardConfiguration)>(36)(5), 0);
    EXPECT_FALSE(standin::driver::FindBoard(6)) << "another board";
    EXPECT_EQ(Bind<decltype(&AXVInit_ApplyBoardConfiguration)>(36)(6), 0);
    std::optional<standin::driver::Board> mapped = standin::driver::FindBoard(6);
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->mapped);
    EXPECT_EQ(mapped->type, 31u);
    EXPECT_EQ(Attribute(6, AXVINIT_AXIS_COUNT), 2u);
}

TEST_F(InitLibrary, InjectedFaultsAnswerWithoutActing) {
    AddController(2, {"Default", "Spare"});
    // The name would be accepted without the fault, so the refusal can only come from the injected
    // status. The setter's body is skipped and the name stays Default, yet the call is counted and
    // logged with that status.
    axv::InjectFault(
        {.function = "IAXVInitServices::SetStringAttribute", .board = 2, .status = axv::kRefusedName});
    EXPECT_EQ(services->SetStringAttribute(2, 0, 0, AXVINIT_SETTINGS_NAME, "Tuned", 5), axv::kRefusedName);
    EXPECT_EQ(Text(2, AXVINIT_SETTINGS_NAME), "Default");
    EXPECT_EQ(axv::CallCount("IAXVInitServices::SetStringAttribute", 2), 1u);
    for (const standin::LibraryCall& call : axv::Calls()) {
        if (call.function == "IAXVInitServices::SetStringAttribute") {
            EXPECT_EQ(call.status, axv::kRefusedName);
        }
    }
}

TEST_F(InitLibrary, TheServiceObjectCanBeRefused) {
    axv::InjectFault({.function = "AXVInit_GetServices", .status = E_OUTOFMEMORY});
    // Starts as a non-null value that points to nothing, so the test can see that the failing call
    // clears it.
    IUnknown* unknown = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(Bind<decltype(&AXVInit_GetServices)>(31)(&unknown), E_OUTOFMEMORY);
    EXPECT_EQ(unknown, nullptr);
}

} // namespace
