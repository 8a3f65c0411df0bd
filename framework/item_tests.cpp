// The item base: name and rename, images, state, notifications, keys, help, views, deletion, the
// bound object, linked items and leaving the maps of live items.
#include "framework/testing/item_fixture.h"
#include "utility/guid_text.h"

#include <standin/user32.h>

using namespace item_fixture;

namespace {

constexpr ULONG kName = StoreAttribute::Name;

// Adds a two-level tree to the fixture. Both GUIDs stay zero until MakeParentAndChild has run, so
// a test that binds them calls it first.
class ItemTest : public ItemFixture {
protected:
    // A container "Parent" that contains a container "Child", both committed.
    void MakeParentAndChild() {
        store::Builder builder;
        parent = builder.Add(StoreClass::SettingsContainer, {{kName, "Parent"}});
        child = builder.Add(StoreClass::SettingsContainer, {{kName, "Child"}});
        builder.Link(parent, child);
        // A failed ASSERT returns from this helper only; the calling test still goes on.
        ASSERT_EQ(builder.Commit(), S_OK);
    }
    // Only describes the fault. It takes effect through store::InjectFault and is ended with
    // store::RemoveFault.
    static store::Fault FaultOn(const char* method) {
        store::Fault fault;
        fault.method = method;
        fault.result = E_ACCESSDENIED;
        return fault;
    }
    GUID parent{}, child{};
};

TEST_F(ItemTest, GetNameReadsTheStoredName) {
    MakeParentAndChild();
    BSTR name = nullptr;
    EXPECT_EQ(NewItem()->GetName(&name), S_FALSE) << "no stored object";
    EXPECT_EQ(NewItem()->GetName(nullptr), E_POINTER);
    ASSERT_EQ(BoundItem(child)->GetName(&name), S_OK);
    EXPECT_EQ(Name(name), L"Child");
    SysFreeString(name);

    store::Builder unnamed;
    GUID nameless = unnamed.Add(StoreClass::SettingsContainer);
    unnamed.Commit();
    // A pointer that is not null, so that the null found afterwards proves GetName cleared the
    // output on failure.
    name = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(BoundItem(nameless)->GetName(&name), store::kNoValue) << "the store's failure is returned";
    EXPECT_EQ(name, nullptr);
}

TEST_F(ItemTest, RenameCommitsTheObjectAndTheConfiguration) {
    MakeParentAndChild();
    CTestItem* item = BoundItem(child);
    EXPECT_EQ(item->Rename(nullptr), E_POINTER);
    EXPECT_EQ(NewItem()->Rename(L"x"), S_FALSE);
    EXPECT_EQ(item->Rename(L"Renamed"), S_OK);
    // The durable value is read, not the current one, so a name that was written but never
    // committed would fail here.
    EXPECT_EQ(store::DurableValue(L"local", child, kName), "Renamed");
}

// A rename that fails after the name was written leaves nothing pending for a later commit.
TEST_F(ItemTest, AFailedRenameRevertsTheName) {
    // One round for each of the two commits a rename makes. Every round builds its own objects, so
    // the name left by one cannot satisfy the next.
    for (const char* method : {"IobsObject::Commit", "IobsConfiguration::Commit"}) {
        SCOPED_TRACE(method);
        MakeParentAndChild();
        CTestItem* item = BoundItem(child);
        ULONG fault = store::InjectFault(FaultOn(method));
        EXPECT_EQ(item->Rename(L"Renamed"), E_ACCESSDENIED);
        // Removed in the round that injected it, so that the next round meets its own fault alone.
        store::RemoveFault(fault);
        // Both checks are needed: the old name shows that the write was undone, and the absence of
        // pending changes that a later commit will not bring it back.
        EXPECT_EQ(store::CurrentValue(L"local", child, kName), "Child");
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
    }
}

TEST_F(ItemTest, GetImageWithoutAnIconClearsTheOutput) {
    CTestItem* item = NewItem();
    item->SetIcon(1, 116);
    for (ULONG kind : {0u, 2u, 3u, 4u}) {
        // Starts as a handle that is not null, so a call that failed without touching the output
        // would be noticed.
        HICON icon = reinterpret_cast<HICON>(1);
        EXPECT_EQ(item->GetImage(kind, &icon), E_FAIL) << kind;
        EXPECT_EQ(icon, nullptr);
    }
    EXPECT_EQ(item->GetImage(0, nullptr), E_POINTER);
}

// Bit 0x01 says that the item has children and is worked out from the store at each call, while
// the other bits are returned as they were set.
TEST_F(ItemTest, GetStateRecomputesTheChildrenBit) {
    MakeParentAndChild();
    CTestItem* withChild = BoundItem(parent);
    CTestItem* leaf = BoundItem(child);
    CTestItem* unbound = NewItem();
    DWORD state = 0;
    ASSERT_EQ(withChild->GetState(&state), S_OK);
    EXPECT_EQ(state, 0x11u) << "0x10 from the construction, 0x01 for the child";
    // 0x13 has the children bit set by hand; the leaf has none, so GetState takes 0x01 away and
    // 0x12 is left.
    leaf->SetState(0x13);
    leaf->GetState(&state);
    EXPECT_EQ(state, 0x12u) << "an empty child list clears the bit";
    unbound->SetState(0x01);
    unbound->GetState(&state);
    EXPECT_EQ(state, 0x01u) << "without a stored object the bit is left as set";
    EXPECT_EQ(unbound->GetState(nullptr), E_POINTER);
}

// Codes 0 to 8 each reach one hook and no other; 9 and 100 lie outside the range, reach none and
// give S_FALSE.
TEST_F(ItemTest, OnNotifyDispatchesEachCode) {
    struct Case {
        ULONG code;
        const char* call;
        HRESULT result;
    };
    const Case cases[] = {{0, "SetModified", S_OK}, {1, "OnApply", S_OK},   {2, "Code2", S_OK},
                          {3, "Code3", S_OK},       {4, "Code4", S_OK},     {5, "OnRefreshItem", S_OK},
                          {6, "Code6", S_OK},       {7, "Code7", S_OK},     {8, "Code8", S_OK},
                          {9, nullptr, S_FALSE},    {100, nullptr, S_FALSE}};
    for (const Case& c : cases) {
        // A new item for each case, so `calls` holds what this code alone has caused.
        CTestItem* item = NewItem();
        EXPECT_EQ(item->OnNotify(c.code, 7), c.result) << c.code;
        EXPECT_EQ(item->calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.code;
    }
    CTestItem* refusing = NewItem();
    // The hook of code 6 answers with a bool, and OnNotify turns false into E_FAIL.
    refusing->notifyCode6Answer = false;
    EXPECT_EQ(refusing->OnNotify(6, 0), E_FAIL);
}

TEST_F(ItemTest, TheDeleteKeyDeletesOnlyWithItsStateBit) {
    CTestItem* item = NewItem();
    item->deleteThrough = false;
    EXPECT_EQ(item->OnKey(WM_KEYDOWN, VK_DELETE, 0), S_FALSE);
    EXPECT_TRUE(item->calls.empty());
    // The state from construction is 0x10, so 0x12 adds just bit 0x02, and that bit lets the same
    // key press go through to DeleteItem.
    item->SetState(0x12);
    EXPECT_EQ(item->OnKey(WM_KEYDOWN, VK_DELETE, 0), S_OK);
    EXPECT_EQ(item->OnKey(WM_KEYDOWN, 'A', 0), S_FALSE);
    // Three presses, one call: neither the press without the bit nor the other key reached
    // DeleteItem.
    EXPECT_EQ(item->calls, std::vector<std::string>{"DeleteItem"});
}

TEST_F(ItemTest, AnItemThatWantsKeysGetsTheModifiers) {
    CTestItem* item = NewItem();
    item->wantsKeys = true;
    standin::SetKeyDown(VK_SHIFT, true);
    standin::SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(item->OnKey(WM_KEYDOWN, 'A', 0), S_OK);
    // Shift counts 1 and Control 2, so both together give 3 and Control alone, further down, gives
    // 2.
    EXPECT_EQ(item->keyModifiers, 3u);
    standin::SetKeyDown(VK_SHIFT, false);
    // S_FALSE from the hook means not handled, and the key is then offered to the extension
    // handlers.
    item->keyHookResult = S_FALSE;
    EXPECT_EQ(item->OnKey(WM_KEYDOWN, 'A', 0), S_FALSE) << "no extension handler answers either";
    EXPECT_EQ(item->keyModifiers, 2u);
    standin::SetKeyDown(VK_CONTROL, false);
    // The qualified name passes over the test class's override and reaches the base's own answer,
    // which depends on whether the item wants keys.
    EXPECT_EQ(item->CobItemUI::OnKeyHook(0, 0, 0), S_FALSE);
    item->wantsKeys = false;
    EXPECT_EQ(item->CobItemUI::OnKeyHook(0, 0, 0), E_NOTIMPL);
}

// Kinds 0 and 3 are supported and answer S_FALSE while nothing is set for them; 2 and 7 are
// refused with E_INVALIDARG whatever the item holds.
TEST_F(ItemTest, GetHelpInfoAnswersEachKind) {
    CTestItem* item = NewItem();
    BSTR text = nullptr;
    DWORD context = 99;
    EXPECT_EQ(item->GetHelpInfo(0, &text, &context), S_FALSE) << "no help text";
    EXPECT_EQ(item->GetHelpInfo(3, &text, &context), S_FALSE) << "no help id 3";
    EXPECT_EQ(item->GetHelpInfo(2, &text, &context), E_INVALIDARG);
    EXPECT_EQ(item->GetHelpInfo(7, &text, &context), E_INVALIDARG);

    // The second argument comes back as the context of kind 0 and the third as that of kind 3,
    // whose text is the module path instead of the help text.
    item->SetHelp("Z:\\x\\Help\\axivane.chm::/eADCSettingsTab.html", 0, 42);
    ASSERT_EQ(item->GetHelpInfo(0, &text, &context), S_OK);
    EXPECT_EQ(Name(text), L"Z:\\x\\Help\\axivane.chm::/eADCSettingsTab.html");
    EXPECT_EQ(context, 0u);
    SysFreeString(text);
    ASSERT_EQ(item->GetHelpInfo(3, &text, &context), S_OK);
    EXPECT_EQ(context, 42u);
    EXPECT_FALSE(item->ModulePath().empty()) << "the module path is kept for later requests";
    EXPECT_EQ(Name(text), std::wstring(item->ModulePath().begin(), item->ModulePath().end()));
    SysFreeString(text);
    // Texts of a path's length and longer come whole.
    for (size_t length : {size_t{MAX_PATH}, size_t{MAX_PATH} + 1, size_t{1000}}) {
        // MAX_PATH is 260, so the lengths are 260, 261 and 1000. A buffer of MAX_PATH characters,
        // with one needed for the terminator, would cut short even the first.
        item->SetHelp(std::string(length, 'h'), 0, 42);
        ASSERT_EQ(item->GetHelpInfo(0, &text, &context), S_OK);
        EXPECT_EQ(Name(text), std::wstring(length, L'h')) << length;
        SysFreeString(text);
    }
}

// On success the caller owns both the array and a reference to each view in it; on failure it gets
// neither.
TEST_F(ItemTest, GetViewsHandsOverTheCreatedViews) {
    testing_support::RecordingHost first, second;
    CTestItem* item = NewItem();
    item->viewsToCreate = {&first, &second};
    IUnknown** views = nullptr;
    ULONG count = 0;
    ASSERT_EQ(item->GetViews(0, &views, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(views[0], &first);
    EXPECT_EQ(views[1], &second);
    EXPECT_EQ(first.references, 2) << "the reference passes to the caller";
    // Freeing the array does not release the views it lists, so the two references are given back
    // separately.
    CoTaskMemFree(views);
    first.Release();
    second.Release();

    item->createViewsResult = E_FAIL;
    // Drops the address of the freed array, so that null after the failing call means no array was
    // given.
    views = nullptr;
    EXPECT_EQ(item->GetViews(0, &views, &count), E_FAIL);
    EXPECT_EQ(views, nullptr);
    EXPECT_EQ(first.references, 1) << "nothing is handed out after a failure";
}

TEST_F(ItemTest, GetBoundObjectAddsAReference) {
    MakeParentAndChild();
    IobsObject* object = nullptr;
    EXPECT_EQ(NewItem()->GetBoundObject(&object), E_FAIL);
    CTestItem* item = BoundItem(child);
    // The count is compared with its earlier value because the item and the store may hold
    // references of their own.
    LONG before = store::ObjectReferences(L"local", child);
    ASSERT_EQ(item->GetBoundObject(&object), S_OK);
    EXPECT_EQ(store::ObjectReferences(L"local", child), before + 1);
    GUID id{};
    object->GetID(&id);
    EXPECT_EQ(id, child);
    object->Release();
}

TEST_F(ItemTest, GetLinkedItemFindsTheParentsLiveItem) {
    MakeParentAndChild();
    // The parent needs an item of its own first, as GetLinkedItem returns a live item and not a
    // stored object.
    CTestItem* parentItem = BoundItem(parent);
    CTestItem* childItem = BoundItem(child);
    EXPECT_EQ(childItem->GetLinkedItem(0), parentItem);
    EXPECT_EQ(childItem->GetLinkedItem(1), nullptr) << "past the end of the list";
    EXPECT_EQ(parentItem->GetLinkedItem(0), nullptr) << "no linked items";
    EXPECT_EQ(NewItem()->GetLinkedItem(0), nullptr) << "no stored object";
}

// The tree is parent, child, grandchild. Deleting the middle one must remove the grandchild too
// and empty the parent's list, with everything committed.
TEST_F(ItemTest, DeleteItemUnlinksAndRemovesTheTree) {
    MakeParentAndChild();
    store::Builder builder;
    GUID grandchild = builder.Add(StoreClass::SettingsContainer);
    builder.Link(child, grandchild).Commit();
    BoundItem(parent);
    CTestItem* item = BoundItem(child);
    EXPECT_EQ(item->Delete(TRUE), S_OK);
    EXPECT_FALSE(store::IsDurable(L"local", child));
    EXPECT_FALSE(store::IsDurable(L"local", grandchild));
    CComPtr<IobsObject> parentObject = Object(parent);
    // Starts at 5, so the 0 expected below must have been written by the call.
    ULONG count = 5;
    parentObject->GetReferenceArray(StoreAttribute::Contains, 0, nullptr, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// A deletion that fails part-way leaves neither the unlinking nor a partial removal pending.
TEST_F(ItemTest, AFailedDeletionRevertsEveryChange) {
    // The faults strike at the unlinking, the removal and the commit, so the revert is tried with
    // different amounts of work already done.
    for (const char* method : {"IobsObject::RemoveFromReferenceArray", "IobsConfiguration::RemoveObject",
                               "IobsConfiguration::Commit"}) {
        SCOPED_TRACE(method);
        MakeParentAndChild();
        BoundItem(parent);
        CTestItem* item = BoundItem(child);
        ULONG fault = store::InjectFault(FaultOn(method));
        // Any failure code will do; what counts is the state of the store afterwards.
        EXPECT_TRUE(FAILED(item->Delete(FALSE)));
        store::RemoveFault(fault);
        EXPECT_TRUE(store::Exists(L"local", child));
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        CComPtr<IobsObject> parentObject = Object(parent);
        ULONG count = 0;
        parentObject->GetReferenceArray(StoreAttribute::Contains, 0, nullptr, &count);
        EXPECT_EQ(count, 1u) << "the parent still contains the child";
    }
}

// With no stored object there is nothing to remove from the store, so the request goes to the
// host's nodes with the GUID of the item's record.
TEST_F(ItemTest, DeletingANodeWithoutStoredObjectAsksOmbrio) {
    RecordingNodes nodes;
    provider->SetSecondHostObject(&nodes);
    CTestItem* item = NewItem();
    CBVIM record;
    record.guidObject = GuidFromText("{11111111-2222-3333-4444-555555555555}");
    item->SetBoundMoniker(&record);
    EXPECT_EQ(item->Delete(FALSE), S_OK);
    EXPECT_EQ(nodes.removed, std::vector<GUID>{record.guidObject});
    // Called while `nodes` still exists: the provider was handed its address, and it goes away
    // with this scope.
    provider->Terminate();
}

// Unregister removes only the entries that name the item itself.
TEST_F(ItemTest, UnregisterLeavesAnEqualRecordOfAnotherItem) {
    CBVIM record;
    record.guidObject = GuidFromText("{11111111-2222-3333-4444-555555555555}");
    CTestItem* first = NewItem();
    CTestItem* second = NewItem();
    first->SetBoundMoniker(&record);
    second->SetBoundMoniker(&record);
    // Both items have this record, but the entries name the second, so a removal that went by the
    // record alone would wrongly succeed for the first.
    obLiveItems[record] = static_cast<IobItemUI3*>(second);
    obTopLevelItems[record] = static_cast<IobItemUI3*>(second);
    EXPECT_EQ(first->Unregister(), S_OK);
    EXPECT_EQ(obLiveItems.count(record), 1u);
    EXPECT_EQ(obTopLevelItems.count(record), 1u);
    EXPECT_EQ(second->Unregister(), S_OK);
    EXPECT_EQ(obLiveItems.count(record), 0u);
    EXPECT_EQ(obTopLevelItems.count(record), 0u);
}

TEST_F(ItemTest, AnItemReleasedWithoutUnregisterLeavesTheMaps) {
    CComPolyObject<CTestItem>* object = nullptr;
    CComPolyObject<CTestItem>::CreateInstance(nullptr, &object);
    // CreateInstance hands back an object with a count of 0. This makes it 1, and the Release
    // below destroys the object, which has to take the map entry with it.
    object->AddRef();
    CBVIM record;
    record.guidObject = GuidFromText("{11111111-2222-3333-4444-555555555555}");
    object->m_contained.SetBoundMoniker(&record);
    obLiveItems[record] = static_cast<IobItemUI3*>(&object->m_contained);
    object->Release();
    EXPECT_EQ(obLiveItems.count(record), 0u);
}

TEST_F(ItemTest, TheReservedPositionsGiveTheirDefaults) {
    CTestItem* item = NewItem();
    // Values other than zero, so that the sum of 0 shows both outputs were written.
    DWORD a = 5, b = 5;
    EXPECT_EQ(item->ReservedB(&a, &b), S_FALSE);
    EXPECT_EQ(a + b, 0u);
    EXPECT_EQ(item->ReservedI(&a), E_NOTIMPL);
    IEnumBVIM* enumerator = reinterpret_cast<IEnumBVIM*>(1);
    EXPECT_EQ(item->EnumChildren(&enumerator), S_FALSE);
    EXPECT_EQ(enumerator, nullptr);
    BVIM* records = nullptr;
    ULONG count = 5;
    EXPECT_EQ(item->CollectChildRecords(0, &records, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
    // Asks through QueryInterface, so the test also covers the item's answering for this
    // interface.
    CComQIPtr<IobPersistableItem2> persistable(static_cast<IobItemUI3*>(item));
    ASSERT_TRUE(persistable);
    EXPECT_EQ(persistable->PersistReserved3(), S_FALSE);
    EXPECT_EQ(persistable->PersistReserved4(), E_NOTIMPL);
    char* empty = item->NewEmptyString();
    EXPECT_STREQ(empty, "");
    // The string belongs to the caller, who gives it back with free, not with SysFreeString or
    // delete.
    free(empty);
}

} // namespace
