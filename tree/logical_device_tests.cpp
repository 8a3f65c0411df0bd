/*
 * Drives settings-set items against a simulated board library, store and host, and checks what
 * arrives at each of them. SetUpBoard creates the device, its containers and its settings set, and
 * has to run before a test uses those members; the table test of the copy submenu makes its own
 * boards instead. Recorded host calls are cleared just before a step whose messages are counted,
 * and a fault or a dialog answer is registered before the call that meets it. The last test puts
 * CLogicalDevicePureUI into a small host node that links it to the settings set.
 */
#include "tree/logical_device_pure_ui.h"
#include "tree/motion_container.h"
#include "tree/settings_commands.h"
#include "tree/testing/settings_fixture.h"

#include <AXVInit.h>
#include <obremote.h>
#include <obview.h>

namespace {

using namespace tree_fixture;
using Lines = std::vector<std::string>;

// Raw message numbers, compared with the first half of the pairs that Messages(37) returns; the
// second half is the WPARAM.
constexpr UINT kApply = WM_USER + 1;
constexpr UINT kRefresh = WM_USER + 2;
constexpr UINT kNameChanged = WM_USER + 4;
// One id serves the whole copy submenu. The word sent with it picks the set: 1 is the first set
// after the current one, and 100 is the highest word accepted.
constexpr GUID kCopySettingsFrom = GuidFromText("{FFF9051A-E142-47E4-B71C-E05FB2B066DA}");

class LogicalDeviceTest : public SettingsFixture {
protected:
    // A plug-in board of the axes with the settings sets of the names, the first the current one, and
    // a container per axis in the current one.
    void SetUpBoard(size_t axes, const std::vector<std::string>& names = {"Default"}) {
        std::vector<driver::Axis> boardAxes;
        // Axes are numbered from 1, so four axes get the numbers 1 to 4 and zero axes leave the
        // list empty.
        for (size_t i = 1; i <= axes; ++i)
            boardAxes.push_back({.number = static_cast<int>(i)});
        device = Controller({.id = 2, .type = 31, .axes = boardAxes}, names);
        ASSERT_NE(device, nullptr);
        // Type 7 is the kind the container code calls kADC. One container is stored per axis, so
        // nodes[0] belongs to the first axis.
        nodes = FillSettingsSet(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, "7"}}, {},
                                static_cast<int>(axes));
        settingsSet = SettingsSetOf(device);
        ASSERT_NE(settingsSet, nullptr);
    }
    // Returns the object ids of the children, or nullopt when no enumerator was handed out. The
    // two results keep an empty list apart from a missing one.
    std::optional<std::vector<GUID>> Children(HRESULT expected = S_OK) {
        // A non-null start value that must not be used: nullopt then proves that EnumChildren
        // itself wrote null, on failure as well.
        IEnumBVIM* children = reinterpret_cast<IEnumBVIM*>(1);
        EXPECT_EQ(settingsSet->EnumChildren(&children), expected);
        if (!children)
            return std::nullopt;
        std::vector<GUID> objects;
        CBVIM record;
        ULONG fetched = 0;
        while (children->Next(1, &record, &fetched) == S_OK && fetched == 1) {
            objects.push_back(record.guidObject);
            // The same record is filled again in the next round, so it is emptied first.
            record.Clear();
        }
        children->Release();
        return objects;
    }
    GUID SettingsSetId() const { return settingsSet->Record().guidObject; }

    CMotionDevice* device = nullptr;
    std::vector<StoredNode> nodes;
    CLogicalDevice* settingsSet = nullptr;
};

TEST_F(LogicalDeviceTest, TheDevicesListingBindsTheSettingsSetToItsCurrentOneAndItListsItsAxisObjects) {
    SetUpBoard(4);
    // Id 2 is the one SetUpBoard gives the controller; the parent record must name the device, not
    // the settings set itself.
    EXPECT_EQ(settingsSet->BoardId(), 2u);
    EXPECT_EQ(settingsSet->DeviceObjectId(), deviceId);
    EXPECT_EQ(settingsSet->ParentRecord().guidObject, deviceId);
    BSTR name = nullptr;
    ASSERT_EQ(settingsSet->GetName(&name), S_OK);
    EXPECT_EQ(Narrow(name), "Default");
    SysFreeString(name);
    // Has to be alive before the listing, because the listing is what hands board 2, type 31 and
    // the parent record to existing child items.
    auto* container = NewItem<CMotionContainer>(RecordOf(nodes[2].node));
    ASSERT_NE(container, nullptr);
    const auto children = Children();
    ASSERT_TRUE(children);
    EXPECT_EQ(children->size(), 4u);
    EXPECT_EQ((*children)[0], nodes[0].node);
    EXPECT_EQ((*children)[3], nodes[3].node);
    EXPECT_EQ(container->BoardId(), 2u) << "a live child gets the board";
    EXPECT_EQ(container->BoardType(), 31u);
    EXPECT_EQ(container->ParentRecord().guidObject, SettingsSetId());
}

// The stored list is tried with three, five and four objects against four axes. A wrong count
// fails the whole listing with E_FAIL and a null enumerator; it is neither shortened nor padded.
TEST_F(LogicalDeviceTest, TheAxisListMustHoldExactlyAsManyObjectsAsTheLibraryReportsAxes) {
    SetUpBoard(4);
    store::Builder builder;
    builder.References(SettingsSetId(), StoreAttribute::AxisObjects,
                       {nodes[0].node, nodes[1].node, nodes[2].node});
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_FALSE(Children(E_FAIL)) << "three of four";
    const GUID extra = builder.Add(StoreClass::SettingsContainer);
    builder.References(SettingsSetId(), StoreAttribute::AxisObjects,
                       {nodes[0].node, nodes[1].node, nodes[2].node, nodes[3].node, extra});
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_FALSE(Children(E_FAIL)) << "five of four";
    // The fault hits the second read of the reference array and is then used up. That is why the
    // same four objects fail once and list normally in the call after it.
    store::InjectFault({.method = "IobsObject::GetReferenceArray", .object = SettingsSetId(), .nth = 2});
    builder.References(SettingsSetId(), StoreAttribute::AxisObjects,
                       {nodes[0].node, nodes[1].node, nodes[2].node, nodes[3].node});
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_FALSE(Children(E_FAIL)) << "the read fails";
    EXPECT_TRUE(Children()) << "four of four";
}

// Zero axes still give an enumerator, just an empty one. An item that was never given a device
// answers S_OK as well, but with a null enumerator.
TEST_F(LogicalDeviceTest, WithoutAxesTheListIsEmptyAndWithoutABoundSetThereIsNone) {
    SetUpBoard(0);
    const auto children = Children();
    ASSERT_TRUE(children);
    EXPECT_TRUE(children->empty());
    CBVIM record;
    record.guidObject = GuidFromText("{6D1A0F55-0000-4000-8000-0000000000F1}");
    // Replaces the fixture's pointer, so that Children() asks the unbound item instead of the one
    // from SetUpBoard.
    settingsSet = OwnedItem<CLogicalDevice>(record);
    ASSERT_NE(settingsSet, nullptr);
    EXPECT_FALSE(Children()) << "not bound yet";
}

TEST_F(LogicalDeviceTest, TheItemFollowsTheDevicesCurrentSettingsSet) {
    SetUpBoard(1, {"Default", "Spare"});
    store::Builder builder;
    const GUID spare = builder.Add(kQ62xSettings, {{StoreAttribute::Name, "Bench"}});
    // From here on the store names the new set as current, but the item may not show it until a
    // matching change notice arrives.
    builder.Reference(deviceId, StoreAttribute::CurrentSettings, spare);
    ASSERT_EQ(builder.Commit(), S_OK);
    // Two near misses: the right attribute on another object, then the right object with another
    // attribute. Neither may rebind the item, so the name stays "Default".
    site.NotifyChange(GUID_NULL, 1, {StoreAttribute::CurrentSettings});
    site.NotifyChange(deviceId, 1, {StoreAttribute::Name});
    BSTR name = nullptr;
    settingsSet->GetName(&name);
    EXPECT_EQ(Narrow(name), "Default") << "another object, another attribute";
    SysFreeString(name);
    // The attribute that matters is second in the list, so the whole list has to be searched and
    // one match is enough.
    site.NotifyChange(deviceId, 1, {StoreAttribute::Name, StoreAttribute::CurrentSettings});
    settingsSet->GetName(&name);
    EXPECT_EQ(Narrow(name), "Bench");
    SysFreeString(name);
}

TEST_F(LogicalDeviceTest, ADeviceWithoutItsStoredObjectLeavesTheBindingAsItWas) {
    SetUpBoard(1);
    // No device item is alive for this id, so the call has nothing to bind to and answers S_FALSE
    // rather than an error.
    EXPECT_EQ(settingsSet->SetParentRecord(RecordOf(GuidFromText("{6D1A0F55-0000-4000-8000-0000000000F2}"))),
              static_cast<ULONG>(S_FALSE))
        << "no live device item";
    driver::AddBoard({.id = 4, .type = 31, .mapped = true});
    // The stored controller is bound to local board 4 and refers to board 9 on another machine,
    // for which the test stores no controller. The device item can therefore exist while the
    // lookup of its stored object fails.
    const GUID orphan = AddController({{StoreAttribute::BindableBoardId, "4"},
                                       {StoreAttribute::BindableBoardType, "31"},
                                       {StoreAttribute::RemoteBoardId, "9"},
                                       {StoreAttribute::RemoteMachine, "LAB-PC"},
                                       {StoreAttribute::RemoteMachineName, "LAB-PC"},
                                       {StoreAttribute::Name, "Orphan"}},
                                      StoreClass::BindableController);
    // The device item must be alive; otherwise the next call would end in S_FALSE like the one
    // above and never reach the failing lookup.
    ASSERT_NE(NewItem<CMotionDevice>(RecordOf(orphan)), nullptr);
    EXPECT_EQ(settingsSet->SetParentRecord(RecordOf(orphan)), static_cast<ULONG>(E_FAIL))
        << "its remote controller does not exist";
    BSTR name = nullptr;
    // After both failed attempts the name still comes from the set bound by SetUpBoard.
    settingsSet->GetName(&name);
    EXPECT_EQ(Narrow(name), "Default");
    SysFreeString(name);
}

TEST_F(LogicalDeviceTest, ARenameGoesToTheLibraryThenTheStoreThenThePages) {
    SetUpBoard(1);
    // Drops the calls made during setup, so the counts below belong to the rename alone.
    host.calls.clear();
    ASSERT_EQ(settingsSet->Rename(L"Tuned"), S_OK);
    EXPECT_EQ(store::DurableValue(L"local", SettingsSetId(), StoreAttribute::Name), "Tuned");
    ASSERT_EQ(host.CallsAt(33).size(), 1u);
    // The same code that the container sends as kNotifyNameChanged.
    EXPECT_EQ(host.CallsAt(33)[0].code, 0x200u);
    EXPECT_EQ(Messages(37).size(), 1u);
    EXPECT_EQ(Messages(37)[0].first, kNameChanged);

    host.calls.clear();
    // The library has two steps, setting the attribute and saving it, and each is made to fail
    // once. Both failures become E_FAIL whatever the library's status, and both come before the
    // store is written: "Tuned" stays, no change is pending and the host hears nothing.
    axvinit::InjectFault({.function = "IAXVInitServices::SetStringAttribute", .status = -30003});
    EXPECT_EQ(settingsSet->Rename(L"Refused"), E_FAIL);
    axvinit::InjectFault({.function = "IAXVInitServices::SaveAttributes", .status = -30005});
    EXPECT_EQ(settingsSet->Rename(L"Unsaved"), E_FAIL);
    EXPECT_EQ(store::DurableValue(L"local", SettingsSetId(), StoreAttribute::Name), "Tuned");
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_TRUE(host.calls.empty()) << "no message of the module's own";
}

TEST_F(LogicalDeviceTest, CopyingTakesTheChosenSetOnceAndOnlyFromTheLastMenu) {
    SetUpBoard(1, {"Default", "Bench", "Spare"});
    // The list of sources is filled when the menu is built, so without a menu the handler has no
    // set to copy and must not call the library.
    settingsSet->OnCopySettingsFrom(0);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 0u) << "no menu built yet";
    const Lines menu = PopupMenu(settingsSet, Shown::Positions);
    // The word after # is the set's place in the list of names, where the current set has place 0:
    // Bench is 1, Spare is 2, and 3 is already past the end. The number after @ is the position in
    // the submenu.
    EXPECT_NE(std::find(menu.begin(), menu.end(), "    Bench @0 #1"), menu.end());
    EXPECT_NE(std::find(menu.begin(), menu.end(), "    Spare @1 #2"), menu.end());
    EXPECT_EQ(settingsSet->Exec({kCopySettingsFrom, 3}), S_OK);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 0u) << "past the list's end";
    // A successful copy empties the list, so the identical command further down finds no source
    // and the call count stays at 1.
    EXPECT_EQ(settingsSet->Exec({kCopySettingsFrom, 2}), S_OK);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 1u);
    EXPECT_EQ(settingsSet->CopySources().Count(), 0u) << "used up";
    settingsSet->Exec({kCopySettingsFrom, 2});
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 1u) << "a second run without a new menu";
    // The accepted range of words is independent of the list: 100 is still a known command and
    // gives S_OK although the list is now empty, while 101 is unknown and gives S_FALSE.
    EXPECT_EQ(settingsSet->Exec({kCopySettingsFrom, 100}), S_OK);
    EXPECT_EQ(settingsSet->Exec({kCopySettingsFrom, 101}), S_FALSE);
    OBCOMMANDSTATUS status{};
    status.key = {kCopySettingsFrom, 0};
    EXPECT_EQ(settingsSet->QueryStatus(&status), S_FALSE) << "no status entry";
}

// A refused copy is still a handled command, so Exec answers S_OK and the failure reaches the user
// through the message box alone.
TEST_F(LogicalDeviceTest, ACopyTheLibraryRefusesIsTold) {
    SetUpBoard(1, {"Default", "Spare"});
    PopupMenu(settingsSet, Shown::Positions);
    axvinit::InjectFault({.function = "IAXVInitServices::CopySettings", .status = axvinit::kStoreFailure});
    // Registered ahead of Exec, because the box opens inside that call.
    responder.MessageBoxAnswer(IDOK);
    EXPECT_EQ(settingsSet->Exec({kCopySettingsFrom, 1}), S_OK);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 1u);
    const std::vector<standin::Prompt> shown = responder.PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Copy Failed !! An unexpected error occurred while Copying Settings.");
    EXPECT_EQ(shown[0].caption, "Axivane Configuration Error");
}

TEST_F(LogicalDeviceTest, TheContextMenuNestsTheCopySubmenuInTheInitializationSettings) {
    // The empty second name checks the fallback: its entry shows a substitute text but keeps word
    // 1, so C still has word 2.
    SetUpBoard(1, {"A", "", "C"});
    // Positions inside the settings submenu run from 1 to 4 and those of the nested copy submenu
    // start at 0, while the top level has gaps between its entries. Order, positions and
    // indentation are all compared, so a moved entry fails here.
    EXPECT_EQ(PopupMenu(settingsSet, Shown::Positions), (Lines{
                                                            "&Initialize Device @1",
                                                            "Initialization Settings > @2",
                                                            "  Change Current &Settings ... @1",
                                                            "  I&mport Settings ... @2",
                                                            "  &Export Settings ... @3",
                                                            "  Copy settings from... > @4",
                                                            "    FAke SetTTinGs @0 #1",
                                                            "    C @1 #2",
                                                            "---- @7",
                                                            "&Save changes to current settings @11",
                                                            "---- @15",
                                                            "&Refresh values from current settings @19",
                                                            "---- @23",
                                                            "Reset to &defaults @27",
                                                            "---- @31",
                                                            "Re&name @35",
                                                        }));
    // The toolbar leaves out import, export, copy and rename, and closes with a separator.
    EXPECT_EQ(Toolbar(settingsSet), (Lines{"Initialize", "Change Settings", "----", "Save", "----", "Refresh",
                                           "----", "Defaults", "----"}));
}

// The copy sub-menu offers no set when the board has no other, and none past the last place the
// command accepts.
TEST_F(LogicalDeviceTest, TheCopySubmenuOffersNoOtherSetWhenThereIsNoneAndNonePastTheCommandsLastPlace) {
    std::vector<std::string> many;
    for (int i = 0; i < 103; ++i)
        many.push_back("Set " + std::to_string(i));
    struct Case {
        const char* situation;
        int board;
        std::vector<std::string> names;
        std::ptrdiff_t entries;
        std::string last;
    };
    // With 103 names, Set 0 is the current one and 102 others remain. Words end at 100, so the
    // last entry is Set 100 at position 99, and Sets 101 and 102 are not offered.
    const Case cases[] = {
        {"only the current set", 3, {"Default"}, 0, ""},
        {"103 sets", 4, many, 100, "    Set 100 @99 #100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        CMotionDevice* board = Controller({.id = c.board, .type = 31, .axes = {{.number = 1}}}, c.names);
        ASSERT_NE(board, nullptr);
        CLogicalDevice* set = SettingsSetOf(board);
        ASSERT_NE(set, nullptr);
        const Lines menu = PopupMenu(set, Shown::Positions);
        const auto title = std::find(menu.begin(), menu.end(), "  Copy settings from... > @4");
        ASSERT_NE(title, menu.end());
        // Entries of the copy submenu are indented by four spaces, so the first line with less
        // indentation ends it.
        const auto end = std::find_if(title + 1, menu.end(),
                                      [](const std::string& line) { return line.rfind("    ", 0) != 0; });
        EXPECT_EQ(end - (title + 1), c.entries);
        // Without entries, the line before the end would be the submenu's title, so there is no
        // last entry to compare.
        if (!c.last.empty()) {
            EXPECT_EQ(*(end - 1), c.last);
        }
        // The cut applies to the menu alone: all 103 names stay in the list, including the current
        // one and the two not offered.
        EXPECT_EQ(set->CopySources().Count(), c.names.size()) << "the list keeps every name";
    }
}

TEST_F(LogicalDeviceTest, TheForwardersSaveAndHandTheCommandToTheFirstDeviceOnTheCommandsPath) {
    SetUpBoard(1);
    // The path the host reports for the command. The settings set comes first and is no device, so
    // the forwarder has to go on to the second entry.
    host.listedItems = {SettingsSetId(), deviceId};
    const auto run = [&](SettingsCommand command) {
        // Cleared at every run, so each check sees the messages of one command. The command's id
        // is looked up by its role in the item's own table.
        host.calls.clear();
        settingsSet->Exec({FindCommand(CLogicalDevice::Commands(), static_cast<int>(command))->id, 0});
    };
    run(SettingsCommand::InitializeDevice);
    EXPECT_TRUE(Messages(37).empty()) << "not modified";
    EXPECT_EQ(host.CallsAt(21).size(), 1u);
    EXPECT_EQ(ControllerInitializations(2), 1u) << "the device initialized its controller";
    // A first argument of 0 marks the set as modified, and 1 at the end of the test clears the
    // mark. The same command now has to send kApply before the device initializes its controller.
    settingsSet->OnNotify(0, 0);
    run(SettingsCommand::InitializeDevice);
    EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 0}}));
    EXPECT_EQ(ControllerInitializations(2), 2u);
    // The device's dialogs of Change, Import and Export are shown, and cancelled.
    responder.DialogAnswer(IDCANCEL).OpenFileCancelled().SaveFileCancelled();
    const std::pair<SettingsCommand, standin::PromptKind> operations[] = {
        {SettingsCommand::ChangeCurrentSettings, standin::PromptKind::Dialog},
        {SettingsCommand::ImportSettings, standin::PromptKind::OpenFile},
        {SettingsCommand::ExportSettings, standin::PromptKind::SaveFile},
    };
    for (const auto& [command, shown] : operations) {
        // The recorded kApply does not clear the modified mark, so each of the three operations
        // sends it once more before its dialog opens.
        run(command);
        const int role = static_cast<int>(command);
        EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 0}})) << role;
        EXPECT_EQ(responder.PromptsOf(shown).size(), 1u) << "the device's own dialog, " << role;
    }
    run(SettingsCommand::Refresh);
    // The set is still modified here, yet kRefresh is the sole message: a refresh does not save
    // first.
    EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{kRefresh, 0}}))
        << "Refresh, by the record";
    run(SettingsCommand::Rename);
    EXPECT_EQ(host.CallsAt(35).size(), 1u) << "Rename, by the record";
    settingsSet->OnNotify(1, 0);
    EXPECT_FALSE(settingsSet->IsModified());
}

TEST_F(LogicalDeviceTest, TheSettingsSetOffersItsFourPages) {
    SetUpBoard(1);
    IUnknown** views = nullptr;
    ULONG count = 0;
    // The list of requested pages is emptied so that it holds just what the next GetViews asks
    // for, in page order.
    RequestedPages().clear();
    ASSERT_EQ(settingsSet->GetViews(OBVIEW_PROPERTYPAGE, &views, &count), S_OK);
    // The caller owns both the references and the array, so each view is released before the array
    // itself is freed.
    for (ULONG i = 0; i < count; ++i)
        views[i]->Release();
    CoTaskMemFree(views);
    EXPECT_EQ(RequestedPages(), (std::vector<PageClass>{PageClass::CLogicalDisplay,
                                                        PageClass::CInitializationPreferencesDisplay,
                                                        PageClass::CCoordinateSpaceDisplay,
                                                        PageClass::CFindSequenceSettingsDisplay}));
    // Another kind of view is no error: the call succeeds with a count of 0.
    ASSERT_EQ(settingsSet->GetViews(1, &views, &count), S_OK);
    EXPECT_EQ(count, 0u);
    CoTaskMemFree(views);
}

// The host node of a settings-set node: its further item is the settings set's item.
class CTestNode : public testing_support::FakeComObject<IobItemLinks> {
public:
    STDMETHODIMP GetMainObject(IUnknown** object) override {
        *object = nullptr;
        return E_NOTIMPL;
    }
    // Defined further down, since it creates a CLinkedObjects, which is declared after this class.
    STDMETHODIMP EnumLinkedObjects(IEnumUnknown** objects) override;
    IUnknown* linked = nullptr;
};

// An enumerator with at most one element: linked is delivered once, after which Next answers
// S_FALSE until Reset. With a null linked it is empty from the start.
class CLinkedObjects : public testing_support::FakeComObject<IEnumUnknown> {
public:
    STDMETHODIMP Next(ULONG, IUnknown** objects, ULONG* fetched) override {
        *fetched = 0;
        if (given || !linked)
            return S_FALSE;
        given = true;
        // Next gives away a reference of its own, which FindLinkedItem's smart pointer releases
        // again.
        linked->AddRef();
        objects[0] = linked;
        *fetched = 1;
        return S_OK;
    }
    STDMETHODIMP Skip(ULONG) override { return S_FALSE; }
    STDMETHODIMP Reset() override {
        given = false;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumUnknown**) override { return E_NOTIMPL; }
    IUnknown* linked = nullptr;
    bool given = false;
};

STDMETHODIMP CTestNode::EnumLinkedObjects(IEnumUnknown** objects) {
    auto* enumerator = new CLinkedObjects;
    enumerator->linked = linked;
    *objects = enumerator;
    return S_OK;
}

TEST_F(LogicalDeviceTest, ThePageLessItemShowsAndRenamesItsLinkedSettingsSet) {
    SetUpBoard(1);
    // Created without an outer node, so the search finds no links. Name and parent record answer
    // S_FALSE, while Rename has nothing to do and answers S_OK.
    auto* alone = NewItem<CLogicalDevicePureUI>(settingsSet->Record());
    ASSERT_NE(alone, nullptr);
    BSTR name = nullptr;
    EXPECT_EQ(alone->GetName(&name), S_FALSE);
    EXPECT_EQ(alone->Rename(L"Ignored"), S_OK);
    EXPECT_EQ(alone->SetParentRecord(device->Record()), static_cast<ULONG>(S_FALSE));
    DWORD state = 0;
    alone->GetState(&state);
    // The value that Initialize stores as kPureUIState.
    EXPECT_EQ(state, 0x17u);

    CTestNode node;
    node.linked = static_cast<IobItemUI3*>(settingsSet);
    CComPolyObject<CLogicalDevicePureUI>* linked = nullptr;
    // Passing the node as outer object aggregates the item: queries made by m_contained go to the
    // node, and that is how the item gets at the links.
    ASSERT_EQ(CComPolyObject<CLogicalDevicePureUI>::CreateInstance(&node, &linked), S_OK);
    // CreateInstance returns the object with a reference count of 0; this reference is given back
    // by the Release at the end.
    linked->AddRef();
    // The first call that searches for the linked item. SetBoard and Rename below depend on the
    // pointer it leaves behind.
    ASSERT_EQ(linked->m_contained.GetName(&name), S_OK);
    EXPECT_EQ(Narrow(name), "Default");
    SysFreeString(name);
    EXPECT_EQ(linked->m_contained.SetParentRecord(device->Record()), static_cast<ULONG>(S_OK));
    // 35 differs from the 31 of the setup, so the settings set can have it only from this call.
    linked->m_contained.SetBoard(2, 35);
    EXPECT_EQ(settingsSet->BoardType(), 35u) << "passed on";
    EXPECT_EQ(linked->m_contained.Rename(L"Renamed"), S_OK);
    EXPECT_EQ(store::DurableValue(L"local", SettingsSetId(), StoreAttribute::Name), "Renamed");
    IEnumBVIM* parents = nullptr;
    ASSERT_EQ(linked->m_contained.EnumLinked(&parents), S_OK);
    CBVIM parent;
    ULONG fetched = 0;
    EXPECT_EQ(parents->Next(1, &parent, &fetched), S_OK);
    // The record given to SetParentRecord above comes back as the single linked entry.
    EXPECT_EQ(parent.guidObject, deviceId);
    parents->Release();
    linked->Release();
}

} // namespace
