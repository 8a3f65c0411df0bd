// The dispatcher: the name check, the steps in their order by class and version, a commit after every
// step, and what each failure ends or leaves pending.
#include "upgrade/upgrade_dispatcher.h"

#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/unique_name.h"
#include "upgrade/upgrade_steps.h"

using namespace upgrade_fixture;

namespace {

// ---- The step table of the upgrade -------------------------------------------------------------

std::vector<StepFunction> StepsOfClass(const GUID& cls) {
    // Collects the functions as CallStep calls them: within a version step the one for every class
    // comes first, then the one FindClassStep gives for the class. If CallStep changes that order,
    // this helper must follow, or the table test checks an order that no upgrade runs.
    std::vector<StepFunction> steps;
    for (const VersionStep& step : UpgradeVersionSteps()) {
        if (step.everyClass)
            steps.push_back(step.everyClass);
        if (const StepFunction* function = FindClassStep(step, cls))
            steps.push_back(*function);
    }
    return steps;
}

TEST(UpgradeStepTable, EachClassRunsItsStepsInVersionOrder) {
    using Steps = std::vector<StepFunction>;
    const DeviceStep mark = &MarkAllSettingsContainers;
    const RebuildStep rebuild = &UpgradeStep7To8;
    // `steps` is compared as a whole vector, so a missing, extra or swapped step fails the case.
    // Two variants are equal only when they hold the same alternative and the same function
    // pointer, so a step entered with another signature also counts as different.
    struct Case {
        const char* name;
        GUID cls;
        Steps steps;
    };
    const Case cases[] = {
        {"Q62x",
         StoreClass::Q62xLogicalDevice,
         {mark, &UpgradeStep0To3_Q62x, &UpgradeStep3To4_Q62x, &UpgradeStep4To5_Q62x, &UpgradeStep6To7_Q62x,
          rebuild, &UpgradeStep9To10_Q62x}},
        {"Q61x",
         StoreClass::Q61xLogicalDevice,
         {mark, &UpgradeStep4To5_Q61x, rebuild, &UpgradeStep9To10_Q61x}},
        {"Q65x",
         StoreClass::Q65xLogicalDevice,
         {mark, &UpgradeStep6To7_Q65x, rebuild, &UpgradeStep8To9_Q65x, &UpgradeStep9To10_Q65x}},
        {"two-axis",
         StoreClass::TwoAxisLogicalDevice,
         {mark, &UpgradeStep4To5_TwoAxis, &UpgradeStep6To7_TwoAxis, rebuild}},
        {"Lumora", StoreClass::LumoraLogicalDevice, {mark, &UpgradeStep9To10_Lumora}},
        {"Q69x", StoreClass::Q69xLogicalDevice, {mark}},
        {"any other", StoreClass::SettingsContainer, {mark}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(StepsOfClass(c.cls) == c.steps) << c.name;
}

// The order of the targets is a rule of the table, because Run walks it once and skips a step
// whose target is not above the running version. If the step to 5 stood before the step to 4, the
// version would be 5 by then and the step to 4 would not run.
TEST(UpgradeStepTable, EightStepsReachVersionsThreeToTen) {
    std::vector<ULONG> targets;
    std::vector<StepCall> calls;
    for (const VersionStep& step : UpgradeVersionSteps()) {
        targets.push_back(step.target);
        calls.push_back(step.call);
    }
    EXPECT_EQ(targets, (std::vector<ULONG>{3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(calls, (std::vector<StepCall>{StepCall::OnDevice, StepCall::OnDevice, StepCall::OnDevice,
                                            StepCall::OnDevice, StepCall::OnDevice, StepCall::Rebuild,
                                            StepCall::WithConfiguration, StepCall::WithConfiguration}));
}

// ---- The upgrade over the real steps -----------------------------------------------------------

class UpgradeTest : public UpgradeFixture {
protected:
    // The set is committed before the upgrade starts. A revert during the upgrade therefore takes
    // back only what the upgrade changed and leaves the set itself in the store.
    GUID AddSet(const GUID& cls, const std::string& name) {
        store::Builder builder;
        GUID id = builder.Add(cls, {{StoreAttribute::Name, name}}, false);
        EXPECT_EQ(builder.Commit(), S_OK);
        return id;
    }
    // The pointer goes in by address because a step may put another object in its place, so the
    // release afterwards applies to whatever object the upgrade left there. The call log starts
    // after Take, which keeps the helper's own store calls out of the counts.
    HRESULT Upgrade(const GUID& id, ULONG from, ULONG to) {
        IobsObject* device = Take(id);
        store::StartCallLog();
        HRESULT hr = UpgradeLogicalDevice(&device, from, to);
        store::StopCallLog();
        device->Release();
        return hr;
    }
};

TEST_F(UpgradeTest, EveryStepIsCommittedEvenWhenItChangesNothing) {
    // This class has no entry in any step, so only the function for every class runs and the
    // rebuild's layout check does not apply. The run still goes through all eight steps, which
    // gives eight commits and, with the name check, nine class reads.
    const GUID set = AddSet(StoreClass::Q69xLogicalDevice, "Rig");
    EXPECT_EQ(Upgrade(set, 0, 10), S_OK);
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 8);
    EXPECT_EQ(Calls("IobsObject::GetClass"), 9) << "the name check, then every step reads the class afresh";
}

TEST_F(UpgradeTest, WithNothingToUpgradeOnlyTheNameCheckRuns) {
    const GUID set = AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    // None of the pairs lets a step run: at 10 no target is higher, and from 7 to 3 the running
    // version is already past the version to reach. The first run renames the set to "Rig 1"
    // without a commit, and the later runs find that name free and keep it.
    for (auto [from, to] : {std::pair<ULONG, ULONG>{10, 10}, {7, 3}, {10, 12}}) {
        EXPECT_EQ(Upgrade(set, from, to), S_OK);
        EXPECT_EQ(Calls("IobsConfiguration::Commit"), 0);
    }
    EXPECT_EQ(Value(set, StoreAttribute::Name), "Rig 1");
}

// A rebuild that cannot make the new object leaves the old one as it was for the later steps: none of
// them runs on it, so its Synchronization Settings stay where they are and no flags are written.
TEST_F(UpgradeTest, ASetTheRebuildCannotReplaceNeverReachesTheLaterSteps) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice, "Rig", true);
    ASSERT_EQ(builder.Commit(), S_OK);
    // The fault is bound to the class of the set, which is the class the replacement would have.
    // Starting at 7 makes the rebuild the first step of the run, so the set reaches it in the old
    // layout just as the builder made it.
    store::InjectFault({.method = "IobsConfiguration::CreateInstance", .cls = StoreClass::Q62xLogicalDevice});
    // The commit after the rebuild succeeds here. The E_FAIL comes from StillInOldLayout, which
    // finds a class that the rebuild serves and no axis objects on the set.
    EXPECT_EQ(Upgrade(made.device, 7, 10), E_FAIL);
    EXPECT_TRUE(store::IsDurable(L"local", made.device));
    for (const auto& [role, container] : made.containers) {
        EXPECT_TRUE(store::IsDurable(L"local", container)) << static_cast<int>(role);
        EXPECT_EQ(ListOf(made.device, *OldLayoutContainerReference(StoreClass::Q62xLogicalDevice, role)),
                  std::vector<GUID>{container});
    }
    EXPECT_EQ(Value(made.device, 0xE2C0406A), "(none)") << "no flags of the step 9 to 10";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(UpgradeTest, ANameCheckThatFailsRefusesTheObject) {
    const GUID set = AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    // EnsureUniqueName answers 0 when the configuration cannot be had, and Run turns that into
    // E_FAIL before it looks at any step. The count of zero class reads shows that neither the
    // check nor a step got that far.
    store::InjectFault({.method = "IobsObject::GetConfiguration"});
    EXPECT_EQ(Upgrade(set, 0, 10), E_FAIL);
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 0);
    EXPECT_EQ(Calls("IobsObject::GetClass"), 0);
}

// ---- The dispatcher over recording steps -------------------------------------------------------

constexpr ULONG kTrace = 0x58C00777; // each recording step writes its place in the trace here

// The object is recorded beside the step name, so a comparison of whole traces also catches a step
// that ran on the wrong object, such as the old one after a replacement.
struct Seen {
    std::string step;
    GUID object;
    bool operator==(const Seen&) const = default;
};
// Global because the step functions are plain function pointers and carry no context. The trace
// numbers come from its size, so it has to be cleared before each run whose steps or numbers are
// checked; SetUp does so once per test, and tests with several runs clear it themselves.
std::vector<Seen> seen;

void Note(const char* step, IobsObject* device) {
    GUID id = GUID_NULL;
    device->GetID(&id);
    seen.push_back({step, id});
    // The size is taken after the entry is added, so the first step writes 1. The write stays
    // pending until the dispatcher commits, so the durable number tells which step was the last to
    // be committed.
    device->SetU32(kTrace, static_cast<ULONG>(seen.size()));
}

void AnyClass(IobsObject* device) {
    Note("any", device);
}
void To3(IobsObject* device) {
    Note("to3", device);
}
void To4(IobsObject* device) {
    Note("to4", device);
}
void To5TwoAxis(IobsObject* device) {
    Note("to5 two-axis", device);
}
void To7(IobsObject* device) {
    Note("to7", device);
}
void To7TwoAxis(IobsObject* device) {
    Note("to7 two-axis", device);
}
void To9(IobsObject* device, IobsConfiguration*) {
    Note("to9", device);
}
void To10(IobsObject* device, IobsConfiguration*) {
    Note("to10", device);
}
void To10TwoAxis(IobsObject* device, IobsConfiguration*) {
    Note("to10 two-axis", device);
}
// Notes itself before it throws, so a change is pending when the exception leaves the step.
// Without that write the tests could not tell a revert from a step that had changed nothing.
void Raises(IobsObject* device) {
    Note("raises", device);
    throw CobsException("IobsObject::SetU32", device, IID_IobsObject, E_ACCESSDENIED);
}
// Leaves the pointer alone, so what follows depends on the set: with an axis object listed the
// later steps run, with none the dispatcher ends the upgrade.
void Keeps(IobsObject** device, IobsConfiguration*, GUID) {
    Note("keeps", *device);
}
// Replaces the object as the rebuild does: a new Q62x object with the old one's name (unless the name
// cannot be read, as when `nameRead` is false), the old reference released.
bool nameRead = true;
// Releases the caller's reference to the old object and puts the new object's reference in its
// place. The dispatcher holds a reference of its own to the object it gave, which is what lets
// TakeBack hand the old one back after a failed commit.
void Replaces(IobsObject** device, IobsConfiguration* configuration, GUID) {
    Note("replaces", *device);
    IobsObject* replacement = nullptr;
    if (FAILED(configuration->CreateInstance(StoreClass::Q62xLogicalDevice, 1, &replacement)))
        return;
    // Starts as null because the read below may be skipped or fail; CoTaskMemFree accepts null, so
    // the one call serves each case.
    LPWSTR name = nullptr;
    if (nameRead && SUCCEEDED((*device)->GetString(StoreAttribute::Name, &name)))
        replacement->SetString(StoreAttribute::Name, name);
    CoTaskMemFree(name);
    (*device)->Release();
    *device = replacement;
}

constexpr ClassStep kRecordTo3[] = {{StoreClass::Q62xLogicalDevice, &To3}};
constexpr ClassStep kRecordTo4[] = {{StoreClass::Q62xLogicalDevice, &To4},
                                    {StoreClass::Q61xLogicalDevice, &Raises}};
constexpr ClassStep kRecordTo5[] = {{StoreClass::TwoAxisLogicalDevice, &To5TwoAxis}};
constexpr ClassStep kRecordTo7[] = {{StoreClass::Q62xLogicalDevice, &To7},
                                    {StoreClass::TwoAxisLogicalDevice, &To7TwoAxis}};
constexpr ClassStep kRecordTo8[] = {{StoreClass::Q62xLogicalDevice, &Keeps},
                                    {StoreClass::TwoAxisLogicalDevice, &Replaces}};
constexpr ClassStep kRecordTo9[] = {{StoreClass::Q62xLogicalDevice, &To9}};
// The two-axis entry exposes a stale class. Once Replaces has put a Q62x object in place, the
// dispatcher must choose by the class read afresh, and "to10 two-axis" in the trace would show
// that it chose by the old one.
constexpr ClassStep kRecordTo10[] = {{StoreClass::Q62xLogicalDevice, &To10},
                                     {StoreClass::TwoAxisLogicalDevice, &To10TwoAxis}};
// Has the same targets and kinds of call as the real table, with recorders in place of the step
// functions. It is a separate table, so a change to the real one has to be repeated here for these
// tests to keep matching it.
constexpr VersionStep kRecordingSteps[] = {
    {3, StepCall::OnDevice, &AnyClass, kRecordTo3},
    {4, StepCall::OnDevice, nullptr, kRecordTo4},
    {5, StepCall::OnDevice, nullptr, kRecordTo5},
    {6, StepCall::OnDevice, nullptr, {}},
    {7, StepCall::OnDevice, nullptr, kRecordTo7},
    {8, StepCall::Rebuild, nullptr, kRecordTo8},
    {9, StepCall::WithConfiguration, nullptr, kRecordTo9},
    {10, StepCall::WithConfiguration, nullptr, kRecordTo10},
};

// `device` holds the caller's reference between a run and the next run or TearDown. A test that
// counts live handles after its runs has to release it first and set it to null, or it is counted
// too or released twice.
class DispatcherTest : public UpgradeTest {
protected:
    void SetUp() override {
        UpgradeTest::SetUp();
        seen.clear();
    }
    // Runs the recording steps on the object, with the name checks of `names` when given; `device` is
    // the caller's pointer afterwards.
    HRESULT Run(const GUID& id, ULONG from, ULONG to, CUpgradeNames* names = nullptr) {
        if (device)
            device->Release();
        // Kept in the member rather than in a local, so that when the run throws, the pointer the
        // dispatcher left can still be examined and is released later.
        device = Take(id);
        store::StartCallLog();
        HRESULT hr = names ? RunUpgrade(&device, from, to, kRecordingSteps, *names)
                           : RunUpgrade(&device, from, to, kRecordingSteps);
        store::StopCallLog();
        return hr;
    }
    void TearDown() override {
        if (device)
            device->Release();
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const Seen& s : seen)
            steps.push_back(s.step);
        return steps;
    }
    // Reads the committed value only. Set against store::CurrentValue, it shows whether a step's
    // write is still pending or has been taken back.
    std::optional<std::string> DurableTrace(const GUID& id) const {
        return store::DurableValue(L"local", id, kTrace);
    }
    // A Q62x set that lists an axis object, as a set of the per-axis layout does: the recording
    // rebuild keeps it, as the rebuild keeps a set it finds rebuilt already.
    GUID AddRebuiltSet(const std::string& name) {
        const GUID set = AddSet(StoreClass::Q62xLogicalDevice, name);
        store::Builder builder;
        // The class of the listed object does not matter to the dispatcher: StillInOldLayout only
        // counts the references, and one is enough to let the later steps run.
        builder.References(set, StoreAttribute::AxisObjects,
                           {builder.Add(StoreClass::SettingsContainer, {}, false)});
        EXPECT_EQ(builder.Commit(), S_OK);
        return set;
    }

    IobsObject* device = nullptr;
};

TEST_F(DispatcherTest, TheStepsBetweenTheVersionsRunWithACommitEach) {
    struct Case {
        ULONG from, to;
        std::vector<std::string> steps;
        int commits;
    };
    // Commits outnumber recorded steps where a step has nothing for Q62x. From 4 to 10 the six
    // targets 5 to 10 are each committed, but those to 5 and 6 call no function, which leaves four
    // names. From 0 to 1 the step to 3 runs because 0 is below both 3 and 1; the version is then 3
    // and the loop skips the rest.
    const Case cases[] = {
        {0, 1, {"any", "to3"}, 1}, // a step always reaches its own target
        {2, 4, {"any", "to3", "to4"}, 2},
        {0, 12, {"any", "to3", "to4", "to7", "keeps", "to9", "to10"}, 8}, // stops at 10
        {4, 10, {"to7", "keeps", "to9", "to10"}, 6},
        {9, 10, {"to10"}, 1},
        {5, 5, {}, 0},
        {10, 12, {}, 0},
    };
    // Needs an axis object, because the cases that pass the rebuild would otherwise end there with
    // E_FAIL.
    const GUID set = AddRebuiltSet("Rig");
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(Run(set, c.from, c.to), S_OK) << c.from << " to " << c.to;
        EXPECT_EQ(Steps(), c.steps) << c.from << " to " << c.to;
        EXPECT_EQ(Calls("IobsConfiguration::Commit"), c.commits) << c.from << " to " << c.to;
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        device->Release();
        device = nullptr;
    }
}

TEST_F(DispatcherTest, AReplacedObjectIsHandedBackAndTheLaterStepsGoOnWithIt) {
    const GUID old = AddSet(StoreClass::TwoAxisLogicalDevice, "Bench");
    EXPECT_EQ(Run(old, 4, 10), S_OK);
    GUID replacement = GUID_NULL;
    device->GetID(&replacement);
    EXPECT_NE(replacement, old);
    const std::vector<Seen> expected = {{"to5 two-axis", old},
                                        {"to7 two-axis", old},
                                        {"replaces", old},
                                        {"to9", replacement},
                                        {"to10", replacement}};
    EXPECT_EQ(seen, expected) << "after the rebuild the object counts as Q62x";
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 6);
    EXPECT_EQ(store::ObjectReferences(L"local", old), 0) << "the old reference is not leaked";
    EXPECT_EQ(store::ObjectReferences(L"local", replacement), 1) << "the caller holds the new one";
    EXPECT_EQ(DurableTrace(replacement), "5");
}

TEST_F(DispatcherTest, AClassThatCannotBeReadEndsTheUpgradeWithItsFailure) {
    for (const char* method : {"IobsObject::GetClass", "IobsClass::GetID"}) {
        // Named after the method so that the two rounds use different names and the second set's
        // check finds its name free.
        const GUID set = AddSet(StoreClass::Q62xLogicalDevice, method);
        seen.clear();
        // The name check reads the class first; the third read is that of the step 3 to 4.
        const ULONG fault = store::InjectFault({.method = method, .nth = 3, .result = E_ABORT});
        EXPECT_EQ(Run(set, 0, 10), E_ABORT) << method;
        store::RemoveFault(fault);
        EXPECT_EQ(Steps(), (std::vector<std::string>{"any", "to3"})) << method;
        EXPECT_EQ(DurableTrace(set), "2") << "the step before stays committed";
        EXPECT_EQ(Calls("IobsConfiguration::Commit"), 1) << method;
        device->Release();
        device = nullptr;
    }
    EXPECT_EQ(store::LiveHandles(), 0) << "the class is released on the failure path";
}

TEST_F(DispatcherTest, AFailedCommitIsReplacedByTheNextStepsResult) {
    const GUID set = AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    // The second commit is that of the step to 4, whose write is number 3 after "any" and "to3".
    // The step to 5 has no function for Q62x, yet its commit stores the pending 3 and its S_OK
    // replaces the failure.
    store::InjectFault({.method = "IobsConfiguration::Commit", .nth = 2, .result = E_ABORT});
    EXPECT_EQ(Run(set, 0, 5), S_OK);
    EXPECT_EQ(DurableTrace(set), "3") << "the next commit takes the pending changes along";
    EXPECT_EQ(Calls("IobsConfiguration::Revert"), 0);
}

TEST_F(DispatcherTest, AFailedLastCommitIsTheResultAndItsStepIsTakenBack) {
    const GUID set = AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    // The same fault as in the test before, but the upgrade now stops at 4, so the failed commit
    // is the last one. Run then calls RevertPending, and the trace falls back from 3 to the
    // committed 2.
    store::InjectFault({.method = "IobsConfiguration::Commit", .nth = 2, .result = E_ABORT});
    EXPECT_EQ(Run(set, 0, 4), E_ABORT);
    EXPECT_EQ(DurableTrace(set), "2");
    EXPECT_EQ(store::CurrentValue(L"local", set, kTrace), "2") << "no later commit would take the step";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(DispatcherTest, WithoutItsConfigurationAnEarlyStepGoesOnButALateStepEndsTheUpgrade) {
    const GUID set = AddRebuiltSet("Rig");
    // The name check fetches the configuration first; the second fetch is that of the step 6 to 7.
    ULONG fault = store::InjectFault({.method = "IobsObject::GetConfiguration", .nth = 2, .result = E_ABORT});
    EXPECT_EQ(Run(set, 6, 8), S_OK);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"to7", "keeps"}));
    EXPECT_EQ(DurableTrace(set), "2") << "the step 7 to 8 commits the changes of 6 to 7 as well";
    store::RemoveFault(fault);
    device->Release();
    device = nullptr;

    seen.clear();
    // Counted from 7, the fetches are the name check's, that of the step to 8 and that of the step
    // to 9. From the rebuild on, a step fetches the configuration before it runs, so the third
    // failure stops the step to 9 before it writes anything.
    fault = store::InjectFault({.method = "IobsObject::GetConfiguration", .nth = 3, .result = E_ABORT});
    EXPECT_EQ(Run(set, 7, 10), E_ABORT);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"keeps"})) << "neither 8 to 9 nor 9 to 10 runs";
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 1);
}

// The later steps are written for the per-axis layout: a set that the rebuild left in the old one
// (with no axis objects) ends the upgrade, its step committed.
TEST_F(DispatcherTest, ASetTheRebuildLeavesInTheOldLayoutEndsTheUpgrade) {
    const GUID set = AddSet(StoreClass::Q62xLogicalDevice, "Rig");
    EXPECT_EQ(Run(set, 6, 10), E_FAIL);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"to7", "keeps"})) << "neither 8 to 9 nor 9 to 10 runs";
    EXPECT_EQ(DurableTrace(set), "2");
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 2);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    device->Release();
    device = nullptr;

    seen.clear();
    // This set has no axis objects either, but FindClassStep gives nothing for its class in the
    // rebuild step, so the layout check is passed over and the steps to 9 and 10 are still
    // committed.
    const GUID other = AddSet(StoreClass::Q69xLogicalDevice, "Other");
    EXPECT_EQ(Run(other, 7, 10), S_OK) << "a class the rebuild does not serve has no layout to leave";
}

TEST_F(DispatcherTest, AnExceptionOfAStepPassesToTheCallerWithItsStepTakenBack) {
    // For Q61x the step to 3 writes and commits 1, then the step to 4 writes 2 and throws. Steps
    // of this kind get no configuration from the dispatcher, so CallStepOrTakeBack fetches it from
    // the object in order to revert the 2.
    const GUID set = AddSet(StoreClass::Q61xLogicalDevice, "Rig");
    EXPECT_THROW(Run(set, 0, 10), CobsException);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"any", "raises"}));
    EXPECT_EQ(DurableTrace(set), "1");
    EXPECT_EQ(store::CurrentValue(L"local", set, kTrace), "1") << "nothing half done stays pending";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(Calls("IobsConfiguration::Revert"), 1);
    EXPECT_EQ(store::ObjectReferences(L"local", set), 1) << "only the caller's reference";
}

TEST_F(DispatcherTest, AFailedCommitOfTheRebuildIsRevertedAndEndsTheUpgradeWithTheOldObject) {
    const GUID old = AddSet(StoreClass::TwoAxisLogicalDevice, "Bench");
    store::InjectFault({.method = "IobsConfiguration::Commit", .result = E_ABORT});
    EXPECT_EQ(Run(old, 7, 10), E_ABORT);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"replaces"})) << "no later step runs on a reverted rebuild";
    EXPECT_EQ(Calls("IobsConfiguration::Revert"), 1);
    GUID id = GUID_NULL;
    device->GetID(&id);
    EXPECT_EQ(id, old);
    // Replaces had already released the caller's reference to the old object. TakeBack gives the
    // caller a new one, and the count of 1 shows that it was neither lost nor doubled.
    EXPECT_EQ(store::ObjectReferences(L"local", old), 1);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(store::LiveHandles(), 1) << "nothing but the caller's object stays alive";
}

// ---- The name checks of one import ------------------------------------------------------------

// An upgrade that fails takes back the rename of its check: the names are read again for the next set.
TEST_F(DispatcherTest, AFailedUpgradeLeavesTheNextSetsCheckNoNameItTookBack) {
    struct Case {
        const char* failure;
        GUID cls;
        ULONG fault; // a failing commit, when not the step's exception
        ULONG from, to;
    };
    // Each run fails before any commit succeeds, so the rename is still pending and the revert
    // takes it back. The Q61x case starts at 3 for that reason: from 0, the commit of the step to
    // 3 would have made the rename durable before Raises ran.
    const Case cases[] = {
        {"a failed commit", StoreClass::Q62xLogicalDevice, 1, 0, 3},
        {"a step's exception", StoreClass::Q61xLogicalDevice, 0, 3, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        const GUID failing = AddSet(c.cls, c.failure);
        const GUID next = AddSet(c.cls, c.failure);
        // A third bearer keeps the name taken for the next set even by names that still count the
        // failed set's rename. Such stale names would lead to number 2, so the expected 1 shows
        // that they were read again.
        AddSet(c.cls, c.failure);
        CUpgradeNames names;
        const ULONG fault =
            c.fault ? store::InjectFault({.method = "IobsConfiguration::Commit", .nth = c.fault}) : 0;
        if (c.fault)
            EXPECT_EQ(Run(failing, c.from, c.to, &names), E_FAIL);
        else
            EXPECT_THROW(Run(failing, c.from, c.to, &names), CobsException);
        store::RemoveFault(fault);
        EXPECT_EQ(Value(failing, StoreAttribute::Name), c.failure) << "taken back";
        // The step to 5 has no function for either class, so this run amounts to the name check
        // and one commit.
        EXPECT_EQ(Run(next, 4, 5, &names), S_OK);
        EXPECT_EQ(Value(next, StoreAttribute::Name), std::string(c.failure) + " 1");
    }
}

// A set that its upgrade replaces by an object of another class takes its name into that class, as
// far as the replacement bears it: a later set of that class gets the first name free there, and the
// class is not read again.
TEST_F(DispatcherTest, ASetReplacedInAnotherClassTakesItsNameThere) {
    struct Case {
        const char* name;
        ULONG to; // the class is read by the step after the rebuild, or after the upgrade
        bool nameRead;
        const char* later;
    };
    // In the first case the first set becomes "Bench 1" and the two-axis set brings "Bench 2" into
    // Q62x, so the later set, whose name the third one also bears, gets 3. In the last case the
    // replacement has no name, which leaves number 2 free.
    for (const Case& c : {Case{"Bench", 10, true, "Bench 3"}, Case{"Rig", 8, true, "Rig 3"},
                          Case{"Set", 10, false, "Set 2"}}) {
        SCOPED_TRACE(c.name);
        const GUID first = AddRebuiltSet(c.name);
        const GUID later = AddRebuiltSet(c.name);
        AddRebuiltSet(c.name);
        // The check of a two-axis set also looks at the Q62x names. Number 2 is free in both
        // classes at that point, so the set keeps its name and goes into the rebuild with it.
        const GUID twoAxis = AddSet(StoreClass::TwoAxisLogicalDevice, std::string(c.name) + " 2");
        CUpgradeNames names;
        EXPECT_EQ(Run(first, 8, 10, &names), S_OK);
        EXPECT_EQ(Value(first, StoreAttribute::Name), std::string(c.name) + " 1");
        nameRead = c.nameRead;
        EXPECT_EQ(Run(twoAxis, 7, c.to, &names), S_OK);
        // The flag is global and Replaces reads it in other tests too, so it is set back as soon
        // as the run is over.
        nameRead = true;
        EXPECT_EQ(Run(later, 8, 10, &names), S_OK);
        EXPECT_EQ(Value(later, StoreAttribute::Name), c.later);
        // Run starts the call log anew, so this counts only the later set's upgrade: its check
        // found the number from names already held.
        EXPECT_EQ(Calls("IobsConfiguration::GetObject"), 0) << "no class read again";
    }
}

} // namespace
