// The store's object model: values, visibility, commit and revert, identity, classes, systems.
#include "testing/store_test.h"

#include <standin/guid_text.h>

#include <functional>
#include <map>

using standin::GuidFromText;

using namespace store_test;

namespace {

class ModelTest : public StoreTest {
protected:
    // The object is a pending creation until the configuration commits. If CreateInstance fails,
    // the EXPECT records it but does not stop the test, which goes on with whatever pointer came
    // back.
    CComPtr<IobsObject> NewObject(const GUID& cls = kMotionController) {
        CComPtr<IobsObject> object;
        EXPECT_EQ(local->CreateInstance(cls, 1, &object), S_OK);
        return object;
    }
    static GUID IdOf(IobsObject* object) {
        // GetID's result is not checked; starting from GUID_NULL makes a failure show as a null id
        // rather than as leftover memory.
        GUID id = GUID_NULL;
        object->GetID(&id);
        return id;
    }
};

TEST_F(ModelTest, ReadingAnUnwrittenAttributeFailsAndLeavesTheOutputAlone) {
    // Each attribute below has the type its accessor expects, since a wrong one would give
    // kTypeMismatch before the missing value came into question.
    CComPtr<IobsObject> object = NewObject();
    ULONG u = 7;
    LONG i = 7;
    double f = 7;
    GUID g = kDataVersion;
    // A made-up address that is compared and not followed: the test can tell that GetString wrote
    // nothing, neither a null nor an allocated text.
    LPWSTR s = reinterpret_cast<LPWSTR>(0x1234);
    EXPECT_EQ(object->GetU32(0x58C00099, &u), store::kNoValue);
    EXPECT_EQ(object->GetI32(0x5AC00099, &i), store::kNoValue);
    EXPECT_EQ(object->GetF64(0x68C00099, &f), store::kNoValue);
    EXPECT_EQ(object->GetGuid(0xE0C10099, &g), store::kNoValue);
    EXPECT_EQ(object->GetString(0xB8C00099, &s), store::kNoValue);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 7.0);
    EXPECT_EQ(g, kDataVersion);
    EXPECT_EQ(s, reinterpret_cast<LPWSTR>(0x1234));
    // The five failures each leave an error; the text read here is that of the last one,
    // GetString, and so names 0xB8C00099.
    EXPECT_EQ(ErrorDescription(), L"The object holds no value of the attribute 0xB8C00099.");
}

TEST_F(ModelTest, ValuesRoundTripByTheirTypeAndTheTypeByteMustMatch) {
    CComPtr<IobsObject> object = NewObject();
    ASSERT_EQ(object->SetU32(0x58C00015, 3), S_OK);
    ASSERT_EQ(object->SetI32(0x5AC00011, -4), S_OK);
    ASSERT_EQ(object->SetF64(0x68C00012, 0.25), S_OK);
    ASSERT_EQ(object->SetGuid(0xE0C1001A, kQ62xSettings), S_OK);
    ASSERT_EQ(object->SetString(kName, L"Board \u00e9"), S_OK);
    ULONG u = 0;
    LONG i = 0;
    double f = 0;
    GUID g = GUID_NULL;
    EXPECT_EQ(object->GetU32(0x58C00015, &u), S_OK);
    EXPECT_EQ(object->GetI32(0x5AC00011, &i), S_OK);
    EXPECT_EQ(object->GetF64(0x68C00012, &f), S_OK);
    EXPECT_EQ(object->GetGuid(0xE0C1001A, &g), S_OK);
    EXPECT_EQ(u, 3u);
    EXPECT_EQ(i, -4);
    EXPECT_EQ(f, 0.25);
    EXPECT_EQ(g, kQ62xSettings);
    EXPECT_EQ(Text(object, kName), L"Board \u00e9");
    // Signed and unsigned 32-bit accessors share their storage; other mismatches are refused.
    EXPECT_EQ(object->SetU32(0x5AC00010, 5), S_OK);
    // The 5 written through the unsigned accessor comes back through the signed one, so the two
    // must agree on how a 32-bit value is kept.
    EXPECT_EQ(object->GetI32(0x5AC00010, &i), S_OK);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(object->SetString(0x58C00015, L"x"), store::kTypeMismatch);
    EXPECT_EQ(object->GetF64(0x58C00015, &f), store::kTypeMismatch);
    // ErrorDescription tells of the latest failure, here GetF64 and not SetString, so the check
    // has to stand directly after the call it is about.
    EXPECT_EQ(ErrorDescription(), L"The attribute 0x58C00015 does not hold values of this type.");
    EXPECT_EQ(object->SetU32(0x12C00001, 1), store::kTypeMismatch);
    EXPECT_EQ(ErrorDescription(), L"The attribute 0x12C00001 does not hold values of this type.");
}

// What a reader learns of an error: every answer of the thread's error object.
struct ErrorAnswers {
    GUID guid = GUID_NULL;
    std::wstring source, description, helpFile;
    // Starts at a value other than zero, so a context of 0 in the answers was written by
    // GetHelpContext and is not merely the initial value.
    DWORD helpContext = 7;
    bool operator==(const ErrorAnswers&) const = default;
};

ErrorAnswers TakeError() {
    ErrorAnswers answers;
    CComPtr<IErrorInfo> error;
    // GetErrorInfo takes the error object off the thread, so a second call without a new failure
    // finds none and returns the initial answers, whose empty source matches no real error.
    if (GetErrorInfo(0, &error) != S_OK)
        return answers;
    CComBSTR source, description, helpFile;
    EXPECT_EQ(error->GetGUID(&answers.guid), S_OK);
    EXPECT_EQ(error->GetSource(&source), S_OK);
    EXPECT_EQ(error->GetDescription(&description), S_OK);
    EXPECT_EQ(error->GetHelpFile(&helpFile), S_OK);
    EXPECT_EQ(error->GetHelpContext(&answers.helpContext), S_OK);
    answers.source = source ? source.m_str : L"";
    answers.description = description ? description.m_str : L"";
    // A null BSTR usually stands for an empty string, and source and description are folded that
    // way; the help file keeps the two apart, so that an error with no help file differs from one
    // with an empty name.
    answers.helpFile = helpFile ? helpFile.m_str : L"(none)";
    return answers;
}

TEST_F(ModelTest, AnErrorAboutAnAttributeAnswersAsTheStoresOtherErrorsAndKeepsItsText) {
    CComPtr<IobsObject> object = NewObject();
    ULONG u = 0;
    // A null output pointer is refused with an error that is not about an attribute. Its source,
    // interface id, help file and help context become the pattern that the attribute errors below
    // must repeat.
    EXPECT_EQ(object->GetU32(0x58C00015, nullptr), E_POINTER);
    const ErrorAnswers other = TakeError();
    EXPECT_EQ(other.source, L"obs");
    EXPECT_EQ(other.guid, IID_IobsObject);
    struct Case {
        ULONG attribute;
        HRESULT result;
        const wchar_t* description;
    };
    const Case cases[] = {
        {0x58C00099, store::kNoValue, L"The object holds no value of the attribute 0x58C00099."},
        {0x00000001, store::kTypeMismatch, L"The attribute 0x00000001 does not hold values of this type."},
        {0, store::kTypeMismatch, L"The attribute 0x00000000 does not hold values of this type."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object->GetU32(c.attribute, &u), c.result);
        // Only the description is replaced, so a difference in any other answer fails the
        // comparison. The case of attribute 0 also shows that the number is written with all eight
        // digits.
        ErrorAnswers expected = other;
        expected.description = c.description;
        EXPECT_TRUE(TakeError() == expected) << c.description;
    }
    // An error taken before later failures keeps its own text.
    EXPECT_EQ(object->GetU32(0x58C00099, &u), store::kNoValue);
    // The held error is a reference taken before the next failure. Were the store to reuse one
    // error object and rewrite its text, the description would end in 98 instead of 99.
    CComPtr<IErrorInfo> held;
    ASSERT_EQ(GetErrorInfo(0, &held), S_OK);
    EXPECT_EQ(object->GetU32(0x58C00098, &u), store::kNoValue);
    CComBSTR description;
    held->GetDescription(&description);
    EXPECT_STREQ(description, L"The object holds no value of the attribute 0x58C00099.");
}

TEST_F(ModelTest, WritesAreVisibleAtOnceThroughEveryHandleOfTheConfiguration) {
    CComPtr<IobsObject> object = NewObject();
    CComPtr<IobsConfiguration> again;
    // System names are matched without regard to case: "LOCAL" reaches the configuration the
    // fixture opened, and by the same pointer, not by a second handle.
    ASSERT_EQ(obsGetConfiguration(L"LOCAL", 0, &again), S_OK);
    EXPECT_EQ(again.p, local.p);
    ASSERT_EQ(object->SetString(kName, L"seen"), S_OK);
    CComPtr<IobsObject> other = Object(IdOf(object), again);
    EXPECT_EQ(other.p, object.p) << "one handle per stored object";
    EXPECT_EQ(Text(other, kName), L"seen");
}

TEST_F(ModelTest, CommitMakesDurableAndRevertDropsEverythingSinceTheLastCommit) {
    store::Builder builder;
    GUID kept = builder.Add(kMotionController, {{kName, "Kept"}, {kBoardId, "1"}});
    GUID doomed = builder.Add(kMotionController, {{kName, "Doomed"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    CComPtr<IobsObject> object = Object(kept);
    ASSERT_EQ(object->SetString(kName, L"Renamed"), S_OK);
    // The committed object has no such attribute. The revert must therefore take the value out
    // altogether, which is why the read after it expects kNoValue and not some earlier number.
    ASSERT_EQ(object->SetU32(0x58C00013, 5), S_OK);
    ASSERT_EQ(object->Commit(nullptr), S_OK); // a checkpoint only
    EXPECT_TRUE(store::IsCheckpointed(L"local", kept));
    ASSERT_EQ(local->RemoveObject(doomed, nullptr), S_OK);
    CComPtr<IobsObject> created = NewObject();
    GUID createdId = IdOf(created);
    // Three kinds of pending change are checked at once: a rename, a removal and a creation. The
    // durable state still shows none of them, although the object's own Commit has already
    // succeeded.
    EXPECT_EQ(store::DurableValue(L"local", kept, kName), "Kept");
    EXPECT_TRUE(store::IsDurable(L"local", doomed));
    EXPECT_FALSE(store::IsDurable(L"local", createdId));

    ASSERT_EQ(local->Revert(), S_OK);
    // The handle fetched before the changes is used again on purpose of the check: a revert
    // changes the values behind it and does not make it stale.
    EXPECT_EQ(Text(object, kName), L"Kept");
    ULONG type = 0;
    EXPECT_EQ(object->GetU32(0x58C00013, &type), store::kNoValue);
    EXPECT_TRUE(store::Exists(L"local", doomed));
    EXPECT_FALSE(store::Exists(L"local", createdId));
    EXPECT_FALSE(store::HasPendingChanges(L"local"));

    ASSERT_EQ(object->SetString(kName, L"Final"), S_OK);
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    // With the commit just done there is nothing left to undo, so "Final" has to survive; a revert
    // that went back to the first commit would bring "Kept" back.
    ASSERT_EQ(local->Revert(), S_OK);
    EXPECT_EQ(Text(object, kName), L"Final");
    EXPECT_EQ(store::DurableValue(L"local", kept, kName), "Final");
}

// A handle keeps finding its object's current record: gone while removed, back after a revert that
// re-creates it, gone when the revert takes back its creation.
TEST_F(ModelTest, AHandleFollowsItsObjectThroughRemovalAndRevert) {
    store::Builder builder;
    GUID doomed = builder.Add(kMotionController, {{kName, "Doomed"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    CComPtr<IobsObject> object = Object(doomed);
    EXPECT_EQ(Text(object, kName), L"Doomed");
    CComPtr<IobsObject> created = NewObject();
    ASSERT_EQ(created->SetString(kName, L"New"), S_OK);
    ASSERT_EQ(local->RemoveObject(doomed, nullptr), S_OK);
    // The handle itself is still valid after the removal; the call fails with kRemoved because no
    // object of its id is there, and works again once the revert has put the object back.
    EXPECT_EQ(object->SetString(kName, L"Gone"), store::kRemoved);
    ASSERT_EQ(local->Revert(), S_OK);
    EXPECT_EQ(Text(object, kName), L"Doomed");
    // For the created object the same revert does the opposite: its creation was not committed, so
    // it goes away and its handle now answers kRemoved.
    EXPECT_EQ(created->SetString(kName, L"Again"), store::kRemoved);
}

// Emptying a configuration lets go of its objects of every class, but not of the handles still out:
// each answers again, as the object's one handle, once an object of its id is there again.
TEST_F(ModelTest, AHandleWaitsThroughAnEmptiedConfigurationForItsObjectToComeBack) {
    store::Builder builder;
    const GUID controller = builder.Add(kMotionController, {{kName, "Before"}});
    const GUID settings = builder.Add(kQ62xSettings, {{kName, "Settings"}}, false);
    ASSERT_EQ(builder.Commit(), S_OK);
    CComPtr<IobsObject> first = Object(controller);
    CComPtr<IobsObject> second = Object(settings);
    store::EmptyConfiguration(L"local");
    EXPECT_EQ(first->SetString(kName, L"Gone"), store::kRemoved);
    EXPECT_EQ(second->SetString(kName, L"Gone"), store::kRemoved);
    store::Builder again;
    // The two come back under their old ids but in the opposite order, so a handle that went by
    // place instead of by id would answer with the other object's name.
    again.Add(kQ62xSettings, {{kName, "Back"}}, false, settings);
    again.Add(kMotionController, {{kName, "After"}}, false, controller);
    ASSERT_EQ(again.Commit(), S_OK);
    EXPECT_EQ(Text(first, kName), L"After");
    EXPECT_EQ(Text(second, kName), L"Back");
    // Fetching the object by id has to give the very handle kept all along: a second one beside it
    // would break the rule of one handle per stored object.
    EXPECT_EQ(Object(controller).p, first.p);
    EXPECT_EQ(Object(settings).p, second.p);
}

// A handle reaches its object's values without the object's record: it reads and writes the current
// values wherever the object's list of values moves, and while other objects' lists move.
TEST_F(ModelTest, AHandleReadsAndWritesTheCurrentValuesWhereverTheirListMoves) {
    constexpr ULONG kFirst = 0x58C00300;
    CComPtr<IobsObject> object = NewObject(kSettingsContainer);
    CComPtr<IobsObject> other = NewObject(kSettingsContainer);
    const GUID id = IdOf(object);
    ASSERT_EQ(object->SetString(kName, L"Held"), S_OK);
    ASSERT_EQ(object->SetU32(kFirst, 0), S_OK);
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    // What the object should hold, kept in step with every lasting write below. Its keys run on
    // from kFirst without a gap, which the computation of the last attribute relies on.
    std::map<ULONG, ULONG> held{{kFirst, 0}};
    // Lies outside the range of kFirst and is not entered in held: it is written and reverted in
    // the first step and must then read as kNoValue after each of the steps.
    const ULONG reverted = 0xE2C00400;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a value added, read, then reverted",
         [&] {
             const ULONG one = 1;
             ASSERT_EQ(object->SetU32Array(reverted, 1, &one), S_OK);
             ULONG count = 0;
             // A room of zero with a null array asks for the count alone; the read happens while
             // the value is there, so that anything the handle remembers of it must be dropped by
             // the revert.
             ASSERT_EQ(object->GetU32Array(reverted, 0, nullptr, &count), S_OK);
             ASSERT_EQ(local->Revert(), S_OK);
         }},
        {"values added one by one",
         [&] {
             // Adds the values 1 to 11 beside the 0 already there, twelve numbers in all, so that
             // the list of values has to grow while the handle is in use.
             for (ULONG k = 1; k < 12; ++k) {
                 ASSERT_EQ(object->SetU32(kFirst + k, k), S_OK);
                 held[kFirst + k] = k;
             }
         }},
        {"a commit, which gives back the grown list's room",
         [&] { ASSERT_EQ(local->Commit(0, nullptr), S_OK); }},
        {"the object removed, then taken back",
         [&] {
             ASSERT_EQ(local->RemoveObject(id, nullptr), S_OK);
             ASSERT_EQ(local->Revert(), S_OK);
         }},
        {"another object's values added",
         [&] {
             // The same attributes on the other object get 100 to 111, numbers that held does not
             // contain, so a read from the wrong object's list cannot pass unseen.
             for (ULONG k = 0; k < 12; ++k)
                 ASSERT_EQ(other->SetU32(kFirst + k, k + 100), S_OK);
         }},
    };
    ULONG written = 1000;
    for (const auto& [step, run] : steps) {
        // An ASSERT that fails inside a step leaves that lambda only; the checks below still run
        // and name the step.
        run();
        for (const auto& [attribute, value] : held) {
            ULONG read = 0;
            EXPECT_EQ(object->GetU32(attribute, &read), S_OK) << step;
            EXPECT_EQ(read, value) << step << ", attribute " << attribute;
        }
        ULONG count = 0;
        EXPECT_EQ(object->GetU32Array(reverted, 0, nullptr, &count), store::kNoValue) << step;
        EXPECT_EQ(Text(object, kName), L"Held") << step;
        // In the first step held has one entry and this is kFirst itself; after the second it has
        // twelve and this is kFirst + 11, the value added last.
        const ULONG last = kFirst + static_cast<ULONG>(held.size()) - 1;
        // Writes through the old handle and reads back through the store by id, so that a write
        // landing in a list the object has left behind is noticed. The numbers go up from 1001 and
        // so differ from the values already held.
        ASSERT_EQ(object->SetU32(last, ++written), S_OK);
        held[last] = written;
        EXPECT_EQ(store::CurrentValue(L"local", id, last), std::to_string(written)) << step;
        // Each step ends committed, because the revert in a later step would otherwise also undo
        // this step's write and held would no longer be true.
        ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    }
}

// Whichever way an object came in, it keeps what it held and what is added to it, also after the
// configuration it came from is gone.
TEST_F(ModelTest, AnObjectKeepsItsAttributesAndThoseAddedHoweverItCameIn) {
    const std::vector<std::pair<ULONG, std::string>> values = {
        {kBoardId, "3"}, {0x68C00012, "0.5"}, {kName, "Rig"}};
    store::AddSystem(L"RIG-8");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"RIG-8", 0, &remote), S_OK);
    store::Builder remoteBuilder(L"RIG-8");
    const GUID source = remoteBuilder.Add(kMotionController, values, false);
    ASSERT_EQ(remoteBuilder.Commit(), S_OK);
    store::Builder builder;
    const GUID built = builder.Add(kMotionController, values, false);
    // This one is removed and brought back by a revert further down, so its attributes come from
    // what the store kept for undoing the removal.
    const GUID taken = builder.Add(kMotionController, values, false);
    ASSERT_EQ(builder.Commit(), S_OK);
    std::vector<GUID> copied, copies, imported;
    ASSERT_EQ(store::CopyObjects(remote, {source}, false, {}, local, copied, copies), S_OK);
    std::string text;
    ASSERT_EQ(store::ObjectFileText(remote, {source}, text), S_OK);
    ASSERT_EQ(store::ImportObjectText(local, text, L"rig", imported), S_OK);
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    // The source is emptied after the copy and the import were committed, so a copy that still
    // leaned on the remote objects' memory would lose its values here.
    store::EmptyConfiguration(L"RIG-8");
    ASSERT_EQ(local->RemoveObject(taken, nullptr), S_OK);
    ASSERT_EQ(local->Revert(), S_OK);

    const std::pair<const char*, GUID> objects[] = {
        {"built", built}, {"taken back", taken}, {"copied", copies.at(0)}, {"imported", imported.at(0)}};
    // "Rig" is replaced by a much longer text, so a new value that does not fit where the old one
    // lay is covered for each way in.
    const std::wstring longer = L"A name longer than the one the object held before";
    for (const auto& [way, id] : objects) {
        for (const auto& [attribute, value] : values)
            EXPECT_EQ(store::CurrentValue(L"local", id, attribute), value) << way;
        CComPtr<IobsObject> object = Object(id);
        EXPECT_EQ(object->SetI32(0x5AC00009, 1), S_OK) << way;
        EXPECT_EQ(object->SetString(kName, longer.c_str()), S_OK) << way;
    }
    // A second pass after all the writes: if writing to one object had overwritten a neighbour
    // that came in another way, reading right after each write would miss it.
    for (const auto& [way, id] : objects) {
        EXPECT_EQ(store::CurrentValue(L"local", id, kBoardId), "3") << way;
        EXPECT_EQ(store::CurrentValue(L"local", id, 0x68C00012), "0.5") << way;
        EXPECT_EQ(store::CurrentValue(L"local", id, 0x5AC00009), "1") << way;
        EXPECT_EQ(Text(Object(id), kName), longer) << way;
    }
}

TEST_F(ModelTest, CommitTellsListenersWhichObjectsAndAttributesChanged) {
    store::Builder builder;
    GUID existing = builder.Add(kMotionController, {{kName, "A"}});
    GUID doomed = builder.Add(kMotionController);
    ASSERT_EQ(builder.Commit(), S_OK);
    std::vector<std::pair<std::wstring, std::vector<store::Change>>> heard;
    ULONG cookie =
        store::AddChangeListener([&](const std::wstring& system, const std::vector<store::Change>& changes) {
            heard.push_back({system, changes});
        });
    CComPtr<IobsObject> object = Object(existing);
    // The name is written twice with the board id in between. The commit lists each attribute
    // once, in the order of the first write: kName, then kBoardId.
    object->SetString(kName, L"B");
    object->SetU32(kBoardId, 4);
    object->SetString(kName, L"C");
    local->RemoveObject(doomed, nullptr);
    CComPtr<IobsObject> created = NewObject();
    CComPtr<IobsObject> transient = NewObject();
    local->RemoveObject(IdOf(transient), nullptr);
    EXPECT_TRUE(heard.empty()) << "nothing is told before the commit";
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, L"local");
    const auto& changes = heard[0].second;
    // Five objects take part in the two commits' worth of handles, but the list holds the
    // modified, the removed and the created one, in the order in which they were first touched.
    ASSERT_EQ(changes.size(), 3u) << "an object created and removed again is not reported";
    EXPECT_EQ(changes[0].object, existing);
    EXPECT_EQ(changes[0].kind, store::ChangeModified);
    EXPECT_EQ(changes[0].attributes, (std::vector<ULONG>{kName, kBoardId}));
    EXPECT_EQ(changes[1].object, doomed);
    EXPECT_EQ(changes[1].kind, store::ChangeRemoved);
    EXPECT_EQ(changes[2].object, IdOf(created));
    EXPECT_EQ(changes[2].kind, store::ChangeCreated);
    EXPECT_FALSE(changes[2].attributes.empty());
    // Nothing has been written since the last commit, so the listener is not called even with an
    // empty list, and the count stays at one.
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    EXPECT_EQ(heard.size(), 1u) << "a commit without changes tells nobody";
    // The listener writes into the local vector by reference, so it has to be gone before the test
    // returns.
    store::RemoveChangeListener(cookie);
}

// Writing the value an attribute already holds is no change: nothing is journaled, the object stays
// checkpointed and the commit lists nothing, whichever accessor writes it. A value of other bits
// (-0 over 0) is one.
TEST_F(ModelTest, AWriteOfTheValueAlreadyHeldIsNoChange) {
    store::Builder builder;
    const GUID id = builder.Add(kMotionController, {{kName, "Board"},
                                                    {kBoardId, "3"},
                                                    {0x5AC00009, "1"},
                                                    {0x68C00012, "0"},
                                                    {0xE0C1001A, "{0D195B04-376F-416B-82B3-58E4C8A5FC5F}"},
                                                    {0xE2C0400F, "{1,2}"}});
    const GUID member = builder.Add(kSettingsContainer);
    builder.References(id, kContains, {member});
    ASSERT_EQ(builder.Commit(), S_OK);
    // Each commit that is told overwrites this list, so it holds the changes of the latest one and
    // stays empty if nobody is told.
    std::vector<store::Change> heard;
    const ULONG cookie = store::AddChangeListener(
        [&](const std::wstring&, const std::vector<store::Change>& changes) { heard = changes; });
    CComPtr<IobsObject> object = Object(id);
    CComPtr<IobsObject> held = Object(member);
    // The same numbers and the same single member as the builder committed, so the two array
    // writes are also writes of what is already there.
    const ULONG numbers[] = {1, 2};
    IobsObject* list[] = {held.p};
    const std::pair<const char*, std::function<HRESULT()>> writes[] = {
        {"SetString", [&] { return object->SetString(kName, L"Board"); }},
        {"SetU32", [&] { return object->SetU32(kBoardId, 3); }},
        {"SetI32", [&] { return object->SetI32(0x5AC00009, 1); }},
        {"SetU32 over I32", [&] { return object->SetU32(0x5AC00009, 1); }},
        {"SetF64", [&] { return object->SetF64(0x68C00012, 0.0); }},
        {"SetGuid", [&] { return object->SetGuid(0xE0C1001A, kMotionController); }},
        {"SetU32Array", [&] { return object->SetU32Array(0xE2C0400F, 2, numbers); }},
        {"SetReferenceArray", [&] { return object->SetReferenceArray(kContains, 1, list); }},
        {"obsSetAttributeValueFromString",
         [&] { return obsSetAttributeValueFromString(object, kBoardId, "3"); }},
    };
    for (const auto& [name, write] : writes) {
        // Writing an equal value is a success, not a refusal: the caller cannot tell it from a
        // real write, and only the pending state and the checkpoint show that nothing was
        // recorded.
        EXPECT_EQ(write(), S_OK) << name;
        EXPECT_FALSE(store::HasPendingChanges(L"local")) << name;
        EXPECT_TRUE(store::IsCheckpointed(L"local", id)) << name;
    }
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    EXPECT_TRUE(heard.empty()) << "the commit lists nothing";

    // -0.0 == 0.0 holds for doubles, so a comparison by == would drop this write. The store has to
    // compare bits, and the commit then lists this attribute but not the board id, which is
    // written as 3 again.
    ASSERT_EQ(object->SetF64(0x68C00012, -0.0), S_OK);
    ASSERT_EQ(object->SetU32(kBoardId, 3), S_OK);
    EXPECT_FALSE(store::IsCheckpointed(L"local", id));
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].attributes, std::vector<ULONG>{0x68C00012}) << "-0 is written over 0";
    EXPECT_EQ(store::DurableValue(L"local", id, 0x68C00012), "-0");
    store::RemoveChangeListener(cookie);
}

// An object's Commit checkpoints it until its next write, whichever way the write comes: in the same
// generation, after the configuration's commit or revert, through a handle fetched anew.
TEST_F(ModelTest, AnObjectStaysCheckpointedUntilItsNextWrite) {
    store::Builder builder;
    const GUID id = builder.Add(kMotionController, {{kName, "Board"}, {kBoardId, "0"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    CComPtr<IobsObject> object = Object(id);
    ULONG board = 0;
    // Counts up so that each write is a real change, since writing the value already held would
    // leave the checkpoint alone. The revert puts the stored 4 back to 3 while the counter goes
    // on, and the next write is 5.
    auto write = [&] { ASSERT_EQ(object->SetU32(kBoardId, ++board), S_OK); };
    auto commitObject = [&] { ASSERT_EQ(object->Commit(nullptr), S_OK); };
    // The rows build on one another and must run in this order; the last column says whether the
    // object is checkpointed once the row has run, not before it.
    const struct {
        const char* step;
        std::function<void()> run;
        bool checkpointed;
    } steps[] = {
        {"the configuration committed", [] {}, true},
        {"a write", write, false},
        {"another write", write, false},
        {"the object's commit", commitObject, true},
        {"a write after the object's commit", write, false},
        {"the configuration's commit", [&] { ASSERT_EQ(local->Commit(0, nullptr), S_OK); }, true},
        {"a write after the configuration's commit", write, false},
        {"the configuration's revert", [&] { ASSERT_EQ(local->Revert(), S_OK); }, true},
        {"a write after the revert", write, false},
        {"the object's commit again", commitObject, true},
        {"a text written", [&] { ASSERT_EQ(object->SetString(kName, L"Renamed"), S_OK); }, false},
        {"the object's commit, and its handle fetched anew",
         [&] {
             commitObject();
             // Gives up the test's reference before the object is fetched again. The checkpoint
             // has to belong to the stored object, because it must still be there through the new
             // handle.
             object.Release();
             object = Object(id);
         },
         true},
        {"a write through the new handle", write, false},
    };
    for (const auto& [step, run, checkpointed] : steps) {
        run();
        EXPECT_EQ(store::IsCheckpointed(L"local", id), checkpointed) << step;
    }
}

TEST_F(ModelTest, AFailedCommitChangesNothing) {
    store::Builder builder;
    GUID id = builder.Add(kMotionController, {{kName, "Before"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    int told = 0;
    store::AddChangeListener([&](const std::wstring&, const std::vector<store::Change>&) { ++told; });
    CComPtr<IobsObject> object = Object(id);
    object->SetString(kName, L"After");
    // The fault is spent on the next configuration commit: the same call is made again below
    // without clearing anything, and succeeds.
    store::InjectFault({.method = "IobsConfiguration::Commit", .result = E_ACCESSDENIED});
    EXPECT_EQ(local->Commit(0, nullptr), E_ACCESSDENIED);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(store::DurableValue(L"local", id, kName), "Before");
    // A failed commit is neither a revert nor half a commit: the new name is still read through
    // the handle, the old one is still durable, and repeating the commit finishes the work.
    EXPECT_EQ(Text(object, kName), L"After") << "the change is still pending";
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store::DurableValue(L"local", id, kName), "After");
}

TEST_F(ModelTest, HandlesAreCountedAndARemovedObjectReadsAsGone) {
    // Taken before any handle of the test exists; the inner block makes sure that the smart
    // pointers have let go before the count is compared again.
    LONG baseline = store::LiveHandles();
    {
        CComPtr<IobsObject> owner = NewObject();
        CComPtr<IobsObject> member = NewObject();
        GUID memberId = IdOf(member);
        EXPECT_EQ(store::ObjectReferences(L"local", memberId), 1);
        // The same member stands twice in the list. That duplicate matters further down, for the
        // reference counts and for the removal from the list.
        IobsObject* list[] = {member, member};
        ASSERT_EQ(owner->SetReferenceArray(kContains, 2, list), S_OK);
        ASSERT_EQ(owner->SetReference(kCurrentSettings, member), S_OK);
        EXPECT_EQ(store::ObjectReferences(L"local", memberId), 1) << "the store keeps ids, not references";

        ULONG count = 0;
        ASSERT_EQ(owner->GetReferenceArray(kContains, 0, nullptr, &count), S_OK);
        EXPECT_EQ(count, 2u);
        // Room for three with two entries stored: the call succeeds, count says how many were
        // written, and fetched[2] is not to be released.
        IobsObject* fetched[3] = {};
        ASSERT_EQ(owner->GetReferenceArray(kContains, 3, fetched, &count), S_OK);
        EXPECT_EQ(count, 2u) << "a shorter list is no failure";
        // The test's own reference and one for each fetched entry, although both entries are the
        // same object. Each has to be released by itself.
        EXPECT_EQ(store::ObjectReferences(L"local", memberId), 3);
        fetched[0]->Release();
        fetched[1]->Release();

        ASSERT_EQ(local->RemoveObject(memberId, nullptr), S_OK);
        ASSERT_EQ(owner->GetReferenceArray(kContains, 0, nullptr, &count), S_OK);
        EXPECT_EQ(count, 0u) << "entries naming removed objects read as absent";
        // Starts as a pointer that is not null, so the null found after GetReference was written
        // by the call. A reference to a removed object is thus a success without an object.
        IobsObject* target = reinterpret_cast<IobsObject*>(1);
        EXPECT_EQ(owner->GetReference(kCurrentSettings, &target), S_OK);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(member->SetU32(kBoardId, 1), store::kRemoved);
        EXPECT_EQ(local->GetObject(memberId, &target), store::kNotFound);
        // The entries read as absent but are still stored, so the first call has something to
        // remove. The second gives S_FALSE, which shows that the first took out both duplicates
        // and not just one.
        EXPECT_EQ(owner->RemoveFromReferenceArray(kContains, member), S_OK);
        EXPECT_EQ(owner->RemoveFromReferenceArray(kContains, member), S_FALSE);
    }
    EXPECT_EQ(store::LiveHandles(), baseline);
}

TEST_F(ModelTest, ReferencesMustNameObjectsOfTheSameConfiguration) {
    store::AddSystem(L"RIG-2");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"RIG-2", 0, &remote), S_OK);
    CComPtr<IobsObject> foreign;
    ASSERT_EQ(remote->CreateInstance(kMotionController, 1, &foreign), S_OK);
    CComPtr<IobsObject> object = NewObject();
    EXPECT_EQ(object->SetReference(kCurrentSettings, foreign), store::kForeignObject);
    EXPECT_EQ(object->AddToReferenceArray(kContains, foreign), store::kForeignObject);
    // Starts at 9 so that the zero must come from the call: the refused addition has left no entry
    // behind, not even one hidden from readers.
    ULONG count = 9;
    ASSERT_EQ(object->GetReferenceArray(kContains, 0, nullptr, &count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(ModelTest, SystemsAreLocalOrKnownRemoteOnes) {
    CComPtr<IobsConfiguration> unknown;
    EXPECT_EQ(obsGetConfiguration(L"NOWHERE", 0, &unknown), store::kUnknownSystem);
    EXPECT_EQ(unknown, nullptr);
    store::AddSystem(L"Rig-7");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"rig-7", 0, &remote), S_OK);
    EXPECT_NE(remote.p, local.p);
    // Starts as a pointer that is not null: for the local configuration the call succeeds and
    // writes a null name, so a caller must test the name before using it.
    LPWSTR name = reinterpret_cast<LPWSTR>(1);
    ASSERT_EQ(local->GetMachineName(&name), S_OK);
    EXPECT_EQ(name, nullptr);
    ASSERT_EQ(remote->GetMachineName(&name), S_OK);
    // The system was fetched as "rig-7", yet its name comes back spelled as it was added.
    EXPECT_STREQ(name, L"Rig-7");
    // The name is allocated for the caller, who gives it back with the COM task allocator.
    CoTaskMemFree(name);
    // The one reference is the test's; it is counted before the query for IobsStorage below takes
    // another.
    EXPECT_EQ(store::ConfigurationReferences(L"rig-7"), 1);
    CComQIPtr<IobsStorage> storage(static_cast<IUnknown*>(remote));
    EXPECT_EQ(static_cast<void*>(storage.p), static_cast<void*>(remote.p));
}

// Class objects are made and released on every look at a class: one made where a released one lay
// answers for its own class, and none outlives its last release.
TEST_F(ModelTest, EachClassObjectAnswersForItsOwnClassWhereverItsMemoryCameFrom) {
    const LONG baseline = store::LiveHandles();
    CComPtr<IobsObject> controller = NewObject(kQ62xController);
    CComPtr<IobsObject> plain = NewObject(kMotionController);
    // From the second look on, a class object may be made in the memory of one just released that
    // stood for the other class, so leftovers of an earlier id would show as a wrong answer.
    for (int round = 0; round < 3; ++round)
        for (auto [object, expected] :
             {std::pair{controller.p, kQ62xController}, {plain.p, kMotionController}}) {
            IobsClass* cls = nullptr;
            ASSERT_EQ(object->GetClass(&cls), S_OK);
            GUID id = GUID_NULL;
            cls->GetID(&id);
            EXPECT_EQ(id, expected);
            IobsClass* base = nullptr;
            const HRESULT hr = cls->GetBaseClass(&base);
            // The class is released before its base is used: the base is an object of its own and
            // may not depend on the one it was asked from.
            cls->Release();
            EXPECT_EQ(hr, expected == kQ62xController ? S_OK : S_FALSE);
            if (base) {
                base->GetID(&id);
                EXPECT_EQ(id, kMotionController);
                base->Release();
            }
        }
    // Both objects were made after the baseline was taken, so their handles must go before the
    // count can match it again.
    controller.Release();
    plain.Release();
    EXPECT_EQ(store::LiveHandles(), baseline);
}

TEST_F(ModelTest, TheCatalogueComesFromTheDataDictionary) {
    CComQIPtr<IobsConfigurationEx> ex(static_cast<IUnknown*>(local));
    ASSERT_TRUE(ex);
    ULONG version = 0;
    EXPECT_EQ(ex->GetComponentVersion(kDataVersion, &version), S_OK);
    EXPECT_EQ(version, 10u);
    // An id that is a class but no component of the data dictionary has no version and is reported
    // as not found.
    EXPECT_EQ(ex->GetComponentVersion(kQ62xSettings, &version), store::kNotFound);

    CComPtr<IobsObject> object = NewObject(kQ62xController);
    CComPtr<IobsClass> cls;
    ASSERT_EQ(object->GetClass(&cls), S_OK);
    GUID id = GUID_NULL;
    cls->GetID(&id);
    EXPECT_EQ(id, kQ62xController);
    CComPtr<IobsClass> base;
    ASSERT_EQ(cls->GetBaseClass(&base), S_OK);
    base->GetID(&id);
    EXPECT_EQ(id, kMotionController);
    CComPtr<IobsClass> root;
    // The class below is a root: the call succeeds with S_FALSE and no object, so the chain of
    // bases ends on a null pointer and not on an error.
    EXPECT_EQ(base->GetBaseClass(&root), S_FALSE);
    EXPECT_EQ(root, nullptr);

    struct Case {
        ULONG attribute;
        HRESULT result;
        ULONG type;
    };
    for (Case c : {Case{0x58C00015, S_OK, 2}, Case{kCurrentSettings, S_OK, 5}, Case{kContains, S_OK, 12},
                   Case{0xE0C1001A, S_OK, 6}, Case{0x58C00999, store::kNotFound, 0}}) {
        CComPtr<IobsAttributeDefinition> definition;
        EXPECT_EQ(cls->GetAttributeDefinition(c.attribute, &definition), c.result) << std::hex << c.attribute;
        // Stays 0 when the definition is refused, which is what the last case expects; the other
        // cases compare the type code the definition gives.
        ULONG type = 0;
        if (definition)
            definition->GetType(&type);
        EXPECT_EQ(type, c.type) << std::hex << c.attribute;
    }
    EXPECT_EQ(local->CreateInstance(GuidFromText("{11111111-2222-3333-4444-555555555555}"), 1, &object),
              store::kUnknownClass);
    // Looks for one word and not the whole sentence, so the wording of the message may change as
    // long as it names the catalogue.
    EXPECT_NE(ErrorDescription().find(L"catalogue"), std::wstring::npos);
}

TEST_F(ModelTest, NewObjectsComeWithTheirClassDefaults) {
    const GUID axis = GuidFromText("{8A6D8C0E-0000-4000-8000-000000000001}");
    const GUID rig = GuidFromText("{8A6D8C0E-0000-4000-8000-000000000002}");
    ASSERT_EQ(store::DefineClass(axis, GUID_NULL, L"Axis"), S_OK);
    ASSERT_EQ(store::DefineClass(rig, kExportableSettings, L"Rig"), S_OK);
    ASSERT_EQ(store::DefineDefaults(axis, {{0x58C0001E, "0"}}), S_OK);
    // One row of members: two objects of class axis are made with the rig and listed both under
    // 0xEEC0008B and under kContains, while each of them lists the rig under kUsedBy.
    ASSERT_EQ(store::DefineDefaults(rig, {{0x58C000A3, "2"}}, {{0xEEC0008B, axis, 2, kContains, kUsedBy}}),
              S_OK);
    CComPtr<IobsObject> object = NewObject(rig);
    ULONG axes = 0, count = 0;
    EXPECT_EQ(object->GetU32(0x58C000A3, &axes), S_OK);
    EXPECT_EQ(axes, 2u);
    ASSERT_EQ(object->GetReferenceArray(0xEEC0008B, 0, nullptr, &count), S_OK);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(object->GetReferenceArray(kContains, 0, nullptr, &count), S_OK);
    EXPECT_EQ(count, 2u);
    IobsObject* members[2] = {};
    ASSERT_EQ(object->GetReferenceArray(0xEEC0008B, 2, members, &count), S_OK);
    // Attach takes over the reference that GetReferenceArray handed out; assigning the pointer
    // instead would add one and leak the first.
    CComPtr<IobsObject> first;
    first.Attach(members[0]);
    CComPtr<IobsObject> second;
    second.Attach(members[1]);
    IobsObject* parent[1] = {};
    ASSERT_EQ(first->GetReferenceArray(kUsedBy, 1, parent, &count), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(parent[0], object.p);
    parent[0]->Release();
    // The rig and its two axes. Being listed under two attributes of the rig does not make an axis
    // twice.
    EXPECT_EQ(store::ObjectCount(L"local"), 3u);
}

TEST_F(ModelTest, AMemberCanHoldMembersOfItsOwn) {
    // The templates below are constant expressions that point at one another, and a constexpr
    // pointer may only point at something with static storage.
    static constexpr GUID axis = standin::GuidFromText("{8A6D8C0E-0000-4000-8000-000000000003}");
    static constexpr GUID instance = standin::GuidFromText("{8A6D8C0E-0000-4000-8000-000000000004}");
    static constexpr GUID rig = standin::GuidFromText("{8A6D8C0E-0000-4000-8000-000000000005}");
    for (const GUID& cls : {axis, instance})
        ASSERT_EQ(store::DefineClass(cls, GUID_NULL), S_OK);
    ASSERT_EQ(store::DefineClass(rig, kExportableSettings), S_OK);
    // Every axis holds a container of the general container class, which holds two instances.
    static constexpr OBS_DEFAULT_VALUE kCount[] = {{0x58C00012, "2"}};
    static constexpr OBS_DEFAULT_MEMBER kInstances[] = {{0xEEC00010, instance, 2, kContains, kUsedBy}};
    // The 1 before each array is its length and has to be kept in step with it. The text "2" in
    // kCount is an ordinary stored value; the number of instances comes from kInstances.
    static constexpr OBS_OBJECT_TEMPLATE kContainer = {GUID_NULL, 1, kCount, 1, kInstances};
    static constexpr OBS_DEFAULT_MEMBER kAxisMembers[] = {
        {0x20C0001D, kSettingsContainer, 1, kContains, kUsedBy, &kContainer}};
    static constexpr OBS_OBJECT_TEMPLATE kAxis = {GUID_NULL, 0, nullptr, 1, kAxisMembers};
    ASSERT_EQ(store::DefineDefaults(rig, {}, {{0xEEC0008B, axis, 2, kContains, kUsedBy, &kAxis}}), S_OK);

    CComPtr<IobsObject> object = NewObject(rig);
    // One rig and, for each of its two axes, the axis, its container and two instances: 1 + 2 * 4
    // = 9 objects from a single CreateInstance.
    EXPECT_EQ(store::ObjectCount(L"local"), 1u + 2 * (1 + 1 + 2));
    IobsObject* axes[2] = {};
    ULONG count = 0;
    ASSERT_EQ(object->GetReferenceArray(0xEEC0008B, 2, axes, &count), S_OK);
    ASSERT_EQ(count, 2u);
    for (IobsObject* member : axes) {
        CComPtr<IobsObject> held;
        // Takes over the fetched reference, so that the handle is released at the end of each
        // round even if an ASSERT leaves the test early.
        held.Attach(member);
        CComPtr<IobsObject> container;
        ASSERT_EQ(held->GetReference(0x20C0001D, &container), S_OK);
        ULONG instances = 0, stored = 0;
        ASSERT_EQ(container->GetReferenceArray(0xEEC00010, 0, nullptr, &instances), S_OK);
        EXPECT_EQ(instances, 2u);
        EXPECT_EQ(container->GetU32(0x58C00012, &stored), S_OK);
        EXPECT_EQ(stored, 2u);
    }
    // The template belongs to the axis's member and not to the container class, so a container
    // made by itself adds just one object, ten in all. Its handle goes at once, but the object
    // stays.
    NewObject(kSettingsContainer);
    EXPECT_EQ(store::ObjectCount(L"local"), 2u + 2 * (1 + 1 + 2)) << "a plain container holds nothing";
}

} // namespace
