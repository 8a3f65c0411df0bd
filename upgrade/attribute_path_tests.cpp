// The path writer: walks references and list elements from the root, sets attributes from text, and
// stops without writing where the path leads to nothing.
#include "upgrade/attribute_path.h"

#include "upgrade/testing/upgrade_fixture.h"

using namespace upgrade_fixture;

namespace {

// These two values have the low half of a type-coded id that the tests treat only as "the
// attribute to write"; the walk itself never looks inside an id.
constexpr ULONG kContainerRef = 0x20C00015;
constexpr ULONG kValue = 0x58C00301;
constexpr ULONG kOther = 0x68C00302;

// The device refers to one container with four instances and, through 0x20C00016, to another with
// two, so the same index 3 names an element in the first and runs off the end of the second.
class PathTest : public UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        store::Builder builder;
        device = builder.Add(StoreClass::Q62xLogicalDevice, {}, false);
        container = AddContainer(builder, 4);
        shortContainer = AddContainer(builder, 2);
        builder.Reference(device, kContainerRef, container).Reference(device, 0x20C00016, shortContainer);
        ASSERT_EQ(builder.Commit(), S_OK);
        root.Attach(Take(device));
    }
    // The list's array lives until the full call expression ends, which covers the walk; the
    // pointer must not be kept beyond that.
    HRESULT Write(std::initializer_list<AttrPathStep> path) {
        return SetAttributeByPath(root, path.begin(), static_cast<ULONG>(path.size()));
    }
    // No handle of the container or its instances stays referenced.
    void ExpectNothingHeld() const {
        EXPECT_EQ(store::ObjectReferences(L"local", container), 0);
        for (const GUID& instance : Instances(container))
            EXPECT_EQ(store::ObjectReferences(L"local", instance), 0);
        EXPECT_EQ(store::ObjectReferences(L"local", device), 1) << "only the test's own reference";
    }

    GUID device, container, shortContainer;
    IobsObjectPtr root;
};

TEST_F(PathTest, AnEmptyPathWritesNothing) {
    store::StartCallLog();
    EXPECT_EQ(SetAttributeByPath(root, nullptr, 0), S_OK);
    EXPECT_TRUE(store::CallLog().empty());
    ExpectNothingHeld();
}

TEST_F(PathTest, ASingleStepSetsAnAttributeOfTheRoot) {
    EXPECT_EQ(Write({{kValue, kSetU32Text, "7"}}), S_OK);
    EXPECT_EQ(Value(device, kValue), "7");
}

TEST_F(PathTest, TheValueTextIsReadByTheAttributesOwnType) {
    // Both steps carry code 2 although neither text is an integer. The code is neither 5 nor 12,
    // so each step goes to the text conversion, which gets only the attribute id and the text.
    EXPECT_EQ(Write({{kOther, kSetU32Text, "0.5"}, {0xE2C00016, kSetU32Text, "{}"}}), S_OK);
    EXPECT_EQ(Value(device, kOther), "0.5");
    EXPECT_EQ(Value(device, 0xE2C00016), "{}");
}

TEST_F(PathTest, AContainerInstanceIsReachedByReferenceAndIndex) {
    // The first step moves to the container, the second asks for 3 + 1 = 4 elements and keeps the
    // last, and the third writes there.
    EXPECT_EQ(
        Write({{kContainerRef, kFollowReference, ""}, {0xEEC00010, kTakeListElement, "3"}, {kValue, 2, "5"}}),
        S_OK);
    const std::vector<GUID> instances = Instances(container);
    EXPECT_EQ(Value(instances[3], kValue), "5");
    // The other three elements were fetched along with the wanted one, so they are checked for a
    // stray write.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Value(instances[i], kValue), "(none)");
    ExpectNothingHeld();
}

TEST_F(PathTest, IndexZeroReadsOnlyTheFirstElement) {
    store::StartCallLog();
    // Index 0 asks for 0 + 1 = 1 element, the smallest request the walk makes.
    EXPECT_EQ(
        Write({{kContainerRef, kFollowReference, ""}, {0xEEC00010, kTakeListElement, "0"}, {kValue, 2, "1"}}),
        S_OK);
    EXPECT_EQ(Value(Instances(container)[0], kValue), "1");
    ExpectNothingHeld();
}

TEST_F(PathTest, ASettingStepInTheMiddleStaysOnTheSameObject) {
    // Setting the text leaves the walk on the container, so the index step after it still finds
    // the container's list.
    EXPECT_EQ(Write({{kContainerRef, kFollowReference, ""},
                     {0xB8C0000B, kSetStringText, "Find Reference Settings"},
                     {0xEEC00010, kTakeListElement, "1"},
                     {kValue, 2, "9"}}),
              S_OK);
    EXPECT_EQ(Value(container, 0xB8C0000B), "Find Reference Settings");
    EXPECT_EQ(Value(Instances(container)[1], kValue), "9");
}

TEST_F(PathTest, AShortListEndsTheWalkWithSuccessAndNoWrite) {
    store::StartCallLog();
    // Index 3 wants 4 elements and the list yields 2, so the walk ends with whatever success code
    // the read gave; hence the check for success and not for S_OK.
    const HRESULT hr =
        Write({{0x20C00016, kFollowReference, ""}, {0xEEC00010, kTakeListElement, "3"}, {kValue, 2, "1"}});
    EXPECT_TRUE(SUCCEEDED(hr));
    EXPECT_EQ(Calls("IobsObject::SetU32"), 0);
    EXPECT_EQ(Value(shortContainer, kValue), "(none)");
    for (const GUID& instance : Instances(shortContainer)) {
        EXPECT_EQ(Value(instance, kValue), "(none)");
        // The two elements that did arrive are attached before the length is compared, so the
        // early end releases them too.
        EXPECT_EQ(store::ObjectReferences(L"local", instance), 0);
    }
}

TEST_F(PathTest, AnEmptyReferenceEndsTheWalkWithSuccessAndNoWrite) {
    // The null reference is written before the log starts, so that the log covers the walk alone.
    ASSERT_EQ(root->SetReference(0x20C0001B, nullptr), S_OK);
    store::StartCallLog();
    EXPECT_EQ(Write({{0x20C0001B, kFollowReference, ""}, {kValue, 2, "1"}}), S_OK);
    EXPECT_EQ(Calls("IobsObject::SetU32"), 0);
    EXPECT_EQ(Value(device, kValue), "(none)");
}

TEST_F(PathTest, AFailingReadEndsTheWalkWithItsFailure) {
    store::InjectFault({.method = "IobsObject::GetReference", .result = E_ABORT});
    EXPECT_EQ(Write({{kContainerRef, kFollowReference, ""}, {kValue, 2, "1"}}), E_ABORT);
    EXPECT_EQ(Value(device, kValue), "(none)");
    EXPECT_EQ(Value(container, kValue), "(none)");

    // This walk gets past its GetReference, so it is the list read that fails, one step later than
    // above.
    store::InjectFault({.method = "IobsObject::GetReferenceArray", .result = E_ACCESSDENIED});
    EXPECT_EQ(
        Write({{kContainerRef, kFollowReference, ""}, {0xEEC00010, kTakeListElement, "0"}, {kValue, 2, "1"}}),
        E_ACCESSDENIED);
    EXPECT_EQ(Value(Instances(container)[0], kValue), "(none)");
    ExpectNothingHeld();
}

TEST_F(PathTest, AValueTheStoreRefusesEndsTheWalk) {
    // The second step would be valid by itself; it shows that the loop tests the result before
    // each step.
    EXPECT_TRUE(FAILED(Write({{kValue, kSetU32Text, "not a number"}, {kOther, kSetF64Text, "1"}})));
    EXPECT_EQ(Value(device, kValue), "(none)");
    EXPECT_EQ(Value(device, kOther), "(none)") << "the steps after a failure are not applied";
}

TEST_F(PathTest, AnIndexThatIsNoDecimalNumberWritesNothing) {
    // The empty text has no digits, a minus sign is not accepted for an unsigned number, and "1x"
    // leaves a character unread after the 1.
    for (const char* index : {"", "-1", "x", "1x"})
        EXPECT_TRUE(FAILED(Write({{kContainerRef, kFollowReference, ""},
                                  {0xEEC00010, kTakeListElement, index},
                                  {kValue, 2, "1"}})))
            << index;
    for (const GUID& instance : Instances(container))
        EXPECT_EQ(Value(instance, kValue), "(none)");
}

// An index is a bounded number: one beyond the list, or too large for any list, ends the walk as a
// short list does, without wrapping the element count or sizing a buffer by it.
TEST_F(PathTest, AnIndexBeyondAnyListIsAShortList) {
    // Index 4 is one past the four instances and 65535 is the largest index still read from the
    // store. From 65536 on the walk ends without a read; 4294967295 + 1 would wrap to a request
    // for 0 elements.
    for (const char* index : {"4", "65535", "65536", "1500000000", "4294967295"}) {
        EXPECT_EQ(Write({{kContainerRef, kFollowReference, ""},
                         {0xEEC00010, kTakeListElement, index},
                         {kValue, 2, "1"}}),
                  S_OK)
            << index;
    }
    // 4294967296 is 2 to the power 32, so parsing overflows and the step fails, unlike the indexes
    // above that merely name no element.
    EXPECT_EQ(Write({{kContainerRef, kFollowReference, ""}, {0xEEC00010, kTakeListElement, "4294967296"}}),
              E_INVALIDARG)
        << "a number beyond 32 bits is no index";
    for (const GUID& instance : Instances(container))
        EXPECT_EQ(Value(instance, kValue), "(none)");
    ExpectNothingHeld();
}

} // namespace
