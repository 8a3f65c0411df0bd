/*
 * These tests drive motion items against a fixture that supplies the store, the host and a
 * recording initialization library. They cover how an item finds its parent and pulls the board ID
 * from it, how a rename passes through the library before the store, and how the save commands
 * become host messages. Most tests build their items with Chain, which commits linked objects
 * first and then creates an item for each. Expectations are order-sensitive: the library's
 * recorded renames and close counts add up within a test.
 */
#include "tree/motion_item.h"

#include "framework/testing/ansi_text.h"
#include "tree/testing/tree_fixture.h"

#include <AXVInit.h>

namespace {

using namespace tree_fixture;

// Repeats the message number that motion_item.cpp keeps in its own unnamed namespace, so the two
// must change together.
constexpr UINT kApplyChanges = WM_USER + 1;

// A settings item of a category of its own; it counts the boards handed to it.
class CTestMotionItem : public CMotionItemUI {
public:
    ULONG GetSettingsCategory() override { return category; }
    void OnBoardChanged() override { ++boardChanges; }
    // The base has no setter for its protected sub-id, which Rename passes to the library.
    void SetSubId(ULONG subId) { m_subId = subId; }

    ULONG category = 0;
    int boardChanges = 0;
};

class MotionItemTest : public TreeFixture {
protected:
    // A chain of stored objects, each the first owner of the next, with an item for each.
    std::vector<CTestMotionItem*> Chain(size_t length) {
        // Index 0 is the topmost owner and the last index the deepest child; with a length of 1
        // nothing is linked, so that item has no stored parent.
        store::Builder builder;
        std::vector<GUID> ids;
        for (size_t i = 0; i < length; ++i) {
            ids.push_back(builder.Add(kQ62xSettings, {{StoreAttribute::Name, "Item " + std::to_string(i)}}));
            if (i > 0)
                builder.Link(ids[i - 1], ids[i]);
        }
        EXPECT_EQ(builder.Commit(), S_OK);
        std::vector<CTestMotionItem*> chain;
        for (const GUID& id : ids)
            chain.push_back(NewItem<CTestMotionItem>(RecordOf(id)));
        return chain;
    }
};

TEST_F(MotionItemTest, TheBoardIsPulledDownTheChainOfParents) {
    std::vector<CTestMotionItem*> chain = Chain(3);
    // The call climbs to chain[0], which has no parent and answers with its own 0; that 0 is then
    // copied down through chain[1].
    EXPECT_EQ(chain[2]->GetBoardID(), 0u) << "no parent has a board yet";
    // The pull copies only the board ID. The type stays unread until SetBoard is called on the
    // item itself.
    EXPECT_EQ(chain[2]->BoardType(), kUnreadBoardType);
    chain[0]->SetBoard(3, 31);
    EXPECT_EQ(chain[2]->GetBoardID(), 3u);
    // BoardId reads the field without pulling, so this holds only because the GetBoardID call
    // before it passed through chain[1].
    EXPECT_EQ(chain[1]->BoardId(), 3u) << "each item on the way holds the board";
    EXPECT_EQ(chain[2]->BoardId(), 3u);

    CTestMotionItem* alone = NewItem<CTestMotionItem>(CBVIM());
    alone->SetBoard(7, 31);
    EXPECT_EQ(alone->GetBoardID(), 7u) << "without a parent the item keeps its own";
    // With its own record as parent record, a lookup could lead back to the item. GetParentItem
    // drops such a result, otherwise GetBoardID would call itself without end.
    alone->SetParentRecord(alone->Record());
    EXPECT_EQ(alone->GetParentItem(), nullptr) << "an item is not its own parent";
    EXPECT_EQ(alone->GetBoardID(), 7u);
}

// An item of the framework's own that is no motion item.
class CPlainItem : public CobItemUI {};

// Each class's answer is kept: asked in turn for items of classes that are motion items and one that
// is not, each answer is the item's own.
TEST_F(MotionItemTest, TheMotionItemOfAnItemIsItsOwnWhateverWasAskedBefore) {
    CTestMotionItem* first = NewItem<CTestMotionItem>(CBVIM());
    // A second item of the same class is answered from the kept offset, which must be applied to
    // its own address and not yield the first item.
    CTestMotionItem* second = NewItem<CTestMotionItem>(CBVIM());
    CPlainItem* plain = NewItem<CPlainItem>(CBVIM());
    // By the second round each class has its kept answer, including the null for the plain class,
    // whose stored offset of 0 must not be taken for a valid part.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(MotionItemOf(static_cast<IobItemUI3*>(plain)), nullptr) << round;
        EXPECT_EQ(MotionItemOf(static_cast<IobItemUI3*>(first)), first) << round;
        EXPECT_EQ(MotionItemOf(static_cast<IobItemUI3*>(second)), second) << round;
        EXPECT_EQ(MotionItemOf(static_cast<IobItemUI3*>(plain)), nullptr) << round;
    }
    EXPECT_EQ(MotionItemOf(nullptr), nullptr);
}

TEST_F(MotionItemTest, WithoutAStoredParentTheParentRecordLeadsToTheParent) {
    std::vector<CTestMotionItem*> chain = Chain(1);
    CTestMotionItem* child = NewItem<CTestMotionItem>(CBVIM());
    EXPECT_EQ(child->GetParentItem(), nullptr);
    // The child has no stored owner, so only this record can lead to the parent, and it finds a
    // live item, here chain[0].
    child->SetParentRecord(chain[0]->Record());
    const CComPtr<CMotionItemUI> parent = child->GetParentItem();
    EXPECT_EQ(parent, chain[0]);
}

TEST_F(MotionItemTest, SetBoardAlwaysTellsTheItemAndSetParentRecordKeepsADeepCopy) {
    CTestMotionItem* item = NewItem<CTestMotionItem>(CBVIM());
    EXPECT_EQ(item->SetBoard(2, 31), 0u);
    EXPECT_EQ(item->SetBoard(2, 31), 0u);
    EXPECT_EQ(item->boardChanges, 2) << "also when nothing changed";
    EXPECT_EQ(item->BoardType(), 31u);

    CBVIM first = RecordOf(kQ62xController, L"FIRST");
    CBVIM second = RecordOf(kQ62xSettings, L"SECOND");
    GUID types[] = {kLumoraController};
    second.pTypeGuids = static_cast<GUID*>(CoTaskMemAlloc(sizeof types));
    second.pTypeGuids[0] = types[0];
    second.cTypeGuids = 1;
    // Two different records in turn show that the second replaces the first entirely.
    item->SetParentRecord(first);
    item->SetParentRecord(second);
    const CBVIM& kept = item->ParentRecord();
    EXPECT_EQ(CBVIM::Compare(kept, second), 0);
    EXPECT_NE(kept.bstrMachine, second.bstrMachine) << "a copy of the name";
    EXPECT_NE(kept.pTypeGuids, second.pTypeGuids) << "a copy of the further types";
    EXPECT_EQ(kept.pTypeGuids[0], kLumoraController);
}

TEST_F(MotionItemTest, RenameAsksTheLibraryBetweenOpenAndCloseBeforeTheStore) {
    AddController({{StoreAttribute::BoardId, "2"}});
    std::vector<CTestMotionItem*> chain = Chain(1);
    CTestMotionItem* item = chain[0];
    const GUID id = item->Record().guidObject;
    item->category = 133;
    // The item has no parent, so the pull at the start of Rename leaves this board ID in place.
    item->SetBoard(2, 31);
    item->SetSubId(1);

    EXPECT_EQ(item->Rename(nullptr), E_POINTER);
    EXPECT_EQ(axvinit::OpenCount(), 0) << "no name, no library";

    EXPECT_EQ(item->Rename(L"Axis 1 Encoder"), S_OK);
    ASSERT_EQ(axvinit::ResourceRenames().size(), 1u);
    const axvinit::ResourceRename rename = axvinit::ResourceRenames()[0];
    EXPECT_EQ(rename.board, 2u);
    EXPECT_EQ(rename.subId, 1u);
    EXPECT_EQ(rename.category, 133u);
    EXPECT_EQ(rename.name, "Axis 1 Encoder");
    // The length counts the characters without the terminator: 4 + 1 + 1 + 1 + 7 = 14.
    EXPECT_EQ(rename.length, 14u);
    EXPECT_TRUE(rename.bracketed);
    EXPECT_EQ(axvinit::CloseCount(), 1);
    EXPECT_EQ(store::DurableValue(L"local", id, StoreAttribute::Name), "Axis 1 Encoder");

    // A nonzero status makes Rename return before it calls the base, so the store keeps the
    // earlier name.
    axvinit::InjectFault({.function = "AXVInit_SetResourceName", .status = axvinit::kRefusedName});
    EXPECT_EQ(item->Rename(L"Refused"), E_FAIL);
    EXPECT_EQ(axvinit::CloseCount(), 2) << "closed again after a refusal";
    EXPECT_EQ(store::CurrentValue(L"local", id, StoreAttribute::Name), "Axis 1 Encoder");
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(MotionItemTest, ANameBeyondTheAnsiCodePageKeepsTheWideNamesLength) {
    AddController({{StoreAttribute::BoardId, "2"}});
    std::vector<CTestMotionItem*> chain = Chain(1);
    chain[0]->SetBoard(2, 31);
    // Six characters of "Achse " and two more make 8; the last adds one wide character or two, so
    // the expected length is 9 on Linux and 10 on Windows, however many bytes the ANSI text has.
    const wchar_t name[] = L"Achse \u00c4\u20ac\U0001F600";
    EXPECT_EQ(chain[0]->Rename(name), S_OK);
    ASSERT_EQ(axvinit::ResourceRenames().size(), 1u);
    EXPECT_EQ(axvinit::ResourceRenames()[0].name, testing_support::AnsiText(name));
    // In the build's wide characters: the last is one of them on Linux, a surrogate pair on Windows.
    EXPECT_EQ(axvinit::ResourceRenames()[0].length, std::size(name) - 1);
}

TEST_F(MotionItemTest, RenameWithoutAStoredObjectPassesTheBasesAnswer) {
    AddController({{StoreAttribute::BoardId, "2"}});
    CTestMotionItem* item = NewItem<CTestMotionItem>(CBVIM());
    item->SetBoard(2, 31);
    // The library has already accepted the name when the base answers, so its rename is recorded
    // although the result is not S_OK.
    EXPECT_EQ(item->Rename(L"Name"), S_FALSE);
    EXPECT_EQ(axvinit::ResourceRenames().size(), 1u);
}

TEST_F(MotionItemTest, TheSaveCommandsAskTheItemsPagesToApply) {
    std::vector<CTestMotionItem*> chain = Chain(1);
    chain[0]->OnSave();
    chain[0]->OnSaveToAllAxes();
    const std::vector<testing_support::HostCall> sent = host.CallsAt(37);
    ASSERT_EQ(sent.size(), 2u);
    // The message is addressed by the item's own record, and each command sends one; wParam alone
    // tells the two commands apart.
    EXPECT_EQ(sent[0].objectId, chain[0]->Record().guidObject);
    EXPECT_EQ(sent[0].message, kApplyChanges);
    EXPECT_EQ(sent[0].wParam, 0u);
    EXPECT_EQ(sent[1].wParam, 1u) << "to all axes";
    EXPECT_FALSE(store::HasPendingChanges(L"local")) << "only the pages' dialogs write the store";
}

} // namespace
