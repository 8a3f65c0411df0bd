/*
 * Tests packages through their COM interfaces and their files: streams, copying objects in and
 * out, saving and loading. The fixture gives a test a local configuration of three linked objects,
 * an empty package and a folder of its own. Most tests add the settings object to the package and
 * then look into the package's inner configuration; copies out go to a system named "target" that
 * the test adds to the store first. Failures are provoked by an injected store fault, by damaged
 * bytes and by paths that are not regular files.
 */
#include "ombrio_package.h"

#include "package_file.h"

#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using standin::GuidFromText;

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr GUID kStreamName = GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");
constexpr ULONG kName = 0xB8C0000B;
// The list that leads from a settings object back to the device linking to it. Unless it is
// excluded, adding the settings with what they refer to brings the device along.
constexpr ULONG kUsedBy = 0xEEC001A4;

// Owns one COM reference and releases it in the destructor, so that an ASSERT that returns early
// leaks nothing. `p` is open for use as an out parameter, but only while it is null: a pointer
// already there would be overwritten without a Release. Brace initialization takes over a
// reference, as in `object{Local(settings)}`.
template <class T> struct Held {
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// Asks class by class, so the names come in the order of the class list below and not in that of
// creation: controllers, then settings, then containers. The expected vectors of the tests rely on
// this. An object whose name cannot be read is left out silently.
std::vector<std::wstring> Names(IobsConfiguration* configuration) {
    std::vector<std::wstring> names;
    for (const GUID& cls : {kMotionController, kQ62xSettings, kSettingsContainer}) {
        Held<IobsQuery> byClass;
        Held<IobsEnumID> found;
        configuration->CreateObjectQuery(cls, 1, 0, &byClass.p);
        configuration->EnumObjects(byClass.p, &found.p);
        GUID id;
        ULONG fetched = 0;
        while (found->Next(1, &id, &fetched) == S_OK) {
            Held<IobsObject> object;
            LPWSTR name = nullptr;
            configuration->GetObject(id, &object.p);
            if (SUCCEEDED(object->GetString(kName, &name))) {
                names.push_back(name);
                // GetString allocates the text for its caller; push_back has made its own copy by
                // now.
                CoTaskMemFree(name);
            }
        }
    }
    return names;
}

class PackageTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests may use the members
    // without checking them again.
    void SetUp() override {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        store::Builder local;
        device = local.Add(kMotionController, {{kName, "Board 1"}}, false);
        settings = local.Add(kQ62xSettings, {{kName, "Default"}}, false);
        container = local.Add(kSettingsContainer, {{kName, "Axis 1"}}, false);
        // The chain runs from device to settings to container. Starting at the settings, a copy
        // reaches the container forwards, and the device only backwards through kUsedBy.
        local.Link(device, settings);
        local.Link(settings, container);
        ASSERT_EQ(local.Commit(), S_OK);
        ASSERT_EQ(obsGetConfiguration(L"local", 0, &localConfiguration.p), S_OK);
        ASSERT_EQ(ombrio::CreatePackage(&package.p), S_OK);
        // The test's name is part of the folder's, so tests of this fixture that run at the same
        // time do not remove each other's files.
        folder =
            std::filesystem::temp_directory_path() /
            ("package-tests-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The caller gets a reference of its own and must release it; the tests put it into a Held at
    // once.
    IobsObject* Local(const GUID& id) {
        IobsObject* object = nullptr;
        localConfiguration->GetObject(id, &object);
        return object;
    }
    // Adds the settings with what they refer to. With `exclude` the count is 1 and kUsedBy is not
    // followed, which gives two objects, "Default" and "Axis 1"; otherwise the count is 0, the
    // array does not matter and the device "Board 1" comes too.
    HRESULT AddSettings(IobpcPackage* to, bool exclude) {
        Held<IobsObject> object{Local(settings)};
        IobsObject* objects[] = {object.p};
        const ULONG excluded[] = {kUsedBy};
        return to->AddObjects(1, objects, OBPC_WITH_REFERENCED, exclude ? 1 : 0, excluded);
    }
    Held<IobsConfiguration> Inside(IobpcPackage* of) {
        Held<IobsConfiguration> configuration;
        // EXPECT, because ASSERT returns without a value and so cannot stand in a function that
        // returns one.
        EXPECT_EQ(of->GetConfiguration(&configuration.p), S_OK);
        return configuration;
    }
    // The first settings set of a configuration.
    IobsObject* SettingsIn(IobsConfiguration* configuration) {
        // The query and the enumerator go at the end of the method, while the object's reference
        // passes to the caller; null means that the configuration has no settings object.
        Held<IobsQuery> query;
        Held<IobsEnumID> ids;
        configuration->CreateObjectQuery(kQ62xSettings, 1, 0, &query.p);
        configuration->EnumObjects(query.p, &ids.p);
        GUID id;
        ULONG fetched = 0;
        IobsObject* object = nullptr;
        if (ids->Next(1, &id, &fetched) == S_OK)
            configuration->GetObject(id, &object);
        return object;
    }
    // The Windows form is what SavePackage and LoadPackage are given, and the error texts are
    // compared with the same form.
    std::string PathOf(const char* name) const { return standin::ToWindowsPath((folder / name).string()); }
    // The description of the thread's error object, which is taken.
    static std::string ErrorText() {
        // GetErrorInfo also clears the thread's error, so a second call without a new failure
        // gives an empty text. Call this once per failure.
        IErrorInfo* error = nullptr;
        if (GetErrorInfo(0, &error) != S_OK)
            return "";
        BSTR description = nullptr;
        error->GetDescription(&description);
        std::string text;
        // A null BSTR stands for an empty text, hence the test of `c` before it is read. Cutting
        // each unit to a char is exact for ASCII only.
        for (const wchar_t* c = description; c && *c; ++c)
            text += static_cast<char>(*c);
        SysFreeString(description);
        error->Release();
        return text;
    }

    // Identities in the local system; the copies in a package have others.
    GUID device{}, settings{}, container{};
    Held<IobsConfiguration> localConfiguration;
    Held<IobpcPackage> package;
    std::filesystem::path folder;
};

TEST_F(PackageTest, StreamsKeepTheirBytesByName) {
    Held<IStream> missing;
    EXPECT_EQ(package->OpenStream(kStreamName, &missing.p), STG_E_FILENOTFOUND);
    EXPECT_EQ(missing.p, nullptr);
    {
        // The block releases the stream before the name is opened again, so the bytes read below
        // must have been kept by the package.
        Held<IStream> stream;
        ASSERT_EQ(package->CreateStream(kStreamName, &stream.p), S_OK);
        ULONG written = 0;
        const ULONG version = 10;
        ASSERT_EQ(stream->Write(&version, 4, &written), S_OK);
        EXPECT_EQ(written, 4u);
    }
    Held<IStream> stream;
    ASSERT_EQ(package->OpenStream(kStreamName, &stream.p), S_OK);
    ULONG version = 0, read = 0;
    EXPECT_EQ(stream->Read(&version, 4, &read), S_OK);
    EXPECT_EQ(version, 10u);
    // The position is now 4 of 4, so nothing is left and the short read is reported as S_FALSE,
    // not as an error.
    EXPECT_EQ(stream->Read(&version, 4, &read), S_FALSE) << "the end";
    EXPECT_EQ(read, 0u);

    // `stream` is still open under this name, so creating it again must work beside a live stream
    // and must replace the bytes, not append to them.
    Held<IStream> replaced;
    ASSERT_EQ(package->CreateStream(kStreamName, &replaced.p), S_OK);
    Held<IStream> reopened;
    ASSERT_EQ(package->OpenStream(kStreamName, &reopened.p), S_OK);
    EXPECT_EQ(reopened->Read(&version, 4, &read), S_FALSE) << "a created stream starts empty";
}

TEST_F(PackageTest, AddedObjectsLeaveOutWhatOnlyTheExcludedListsReach) {
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    EXPECT_EQ(Names(inside.p), (std::vector<std::wstring>{L"Default", L"Axis 1"}));
    Held<IobsObject> copy{SettingsIn(inside.p)};
    ASSERT_NE(copy.p, nullptr);
    // The odd start value shows that the call really writes the count; a call that left it alone
    // would fail the check for 0. A null array of size 0 asks for the count alone.
    ULONG users = 99;
    EXPECT_EQ(copy->GetReferenceArray(kUsedBy, 0, nullptr, &users), S_OK);
    EXPECT_EQ(users, 0u) << "the device stayed behind";
    GUID id;
    copy->GetID(&id);
    EXPECT_NE(id, settings) << "the package holds copies";

    Held<IobpcPackage> whole;
    ASSERT_EQ(ombrio::CreatePackage(&whole.p), S_OK);
    ASSERT_EQ(AddSettings(whole.p, false), S_OK);
    // The temporary holder lives until the end of the full expression, so the configuration stays
    // referenced while Names runs.
    EXPECT_EQ(Names(Inside(whole.p).p), (std::vector<std::wstring>{L"Board 1", L"Default", L"Axis 1"}));
    EXPECT_FALSE(store::HasPendingChanges(L"local")) << "the source is only read";
}

TEST_F(PackageTest, CopiesAreNewUncommittedObjectsOfTheTarget) {
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    Held<IobsObject> source{SettingsIn(inside.p)};
    store::AddSystem(L"target");
    Held<IobsConfiguration> target;
    ASSERT_EQ(obsGetConfiguration(L"target", 0, &target.p), S_OK);

    // The null comes first to show that places are kept: the copy of objects[1] must land in
    // copies[1], not move up.
    IobsObject* objects[] = {nullptr, source.p};
    IobsObject* copies[2] = {};
    ASSERT_EQ(package->CopyObjects(2, objects, OBPC_WITH_REFERENCED, target.p, copies), S_OK);
    EXPECT_EQ(copies[0], nullptr) << "a null entry has no copy";
    ASSERT_NE(copies[1], nullptr);
    LPWSTR name = nullptr;
    ASSERT_EQ(copies[1]->GetString(kName, &name), S_OK);
    EXPECT_STREQ(name, L"Default");
    CoTaskMemFree(name);
    copies[1]->Release();
    EXPECT_EQ(store::ObjectCount(L"target"), 2u) << "the set and its container";
    EXPECT_TRUE(store::HasPendingChanges(L"target"));
    // Reverting to 0 objects shows that CopyObjects leaves the commit to the owner of the target;
    // had it committed, the two objects would stay.
    EXPECT_EQ(target->Revert(), S_OK);
    EXPECT_EQ(store::ObjectCount(L"target"), 0u);
}

TEST_F(PackageTest, AnObjectGivenTwiceIsCopiedOnceAndEachEntryGetsItsCopy) {
    Held<IobsObject> localSet{Local(settings)}, localContainer{Local(container)};
    IobsObject* added[] = {localContainer.p, localSet.p, localContainer.p};
    // Without OBPC_WITH_REFERENCED the container comes in because it is listed itself. It stands
    // before and after the set, so the link between them has to come out right whatever the order
    // of the entries.
    ASSERT_EQ(package->AddObjects(3, added, 0, 0, nullptr), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    EXPECT_EQ(Names(inside.p), (std::vector<std::wstring>{L"Default", L"Axis 1"}));

    Held<IobsObject> set{SettingsIn(inside.p)};
    Held<IobsObject> member;
    ULONG members = 0;
    // The list that links the set to its container. One member, together with the two names above,
    // shows that the repeated entry made no second container.
    ASSERT_EQ(set->GetReferenceArray(0xEEC0000C, 1, &member.p, &members), S_OK);
    ASSERT_EQ(members, 1u);
    store::AddSystem(L"target");
    Held<IobsConfiguration> target;
    ASSERT_EQ(obsGetConfiguration(L"target", 0, &target.p), S_OK);
    // Alternating repeats: four entries over two objects, so entries 0 and 2 share one copy, and 1
    // and 3 the other.
    IobsObject* objects[] = {member.p, set.p, member.p, set.p};
    IobsObject* copies[4] = {};
    ASSERT_EQ(package->CopyObjects(4, objects, 0, target.p, copies), S_OK);
    EXPECT_EQ(Names(target.p), (std::vector<std::wstring>{L"Default", L"Axis 1"}));
    const wchar_t* expected[] = {L"Axis 1", L"Default", L"Axis 1", L"Default"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(copies[i], nullptr) << i;
        LPWSTR name = nullptr;
        ASSERT_EQ(copies[i]->GetString(kName, &name), S_OK);
        EXPECT_STREQ(name, expected[i]) << i;
        CoTaskMemFree(name);
    }
    EXPECT_EQ(copies[0], copies[2]);
    EXPECT_EQ(copies[1], copies[3]);
    // Equal pointers still carry one reference per entry, so four releases are due for the two
    // objects.
    for (IobsObject* copy : copies)
        copy->Release();
}

TEST_F(PackageTest, AFailedCopyCreatesNothing) {
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    Held<IobsObject> source{SettingsIn(inside.p)};
    store::AddSystem(L"target");
    Held<IobsConfiguration> target;
    ASSERT_EQ(obsGetConfiguration(L"target", 0, &target.p), S_OK);

    // Makes GetObject fail on the target, so the error strikes while CopyObjects works there. The
    // code must reach the caller unchanged, with a null entry and no object left behind in the
    // target.
    store::Fault fault;
    fault.method = "IobsConfiguration::GetObject";
    fault.system = L"target";
    fault.result = E_ACCESSDENIED;
    store::InjectFault(fault);
    IobsObject* objects[] = {source.p};
    IobsObject* copies[1] = {};
    EXPECT_EQ(package->CopyObjects(1, objects, OBPC_WITH_REFERENCED, target.p, copies), E_ACCESSDENIED);
    EXPECT_EQ(copies[0], nullptr);
    EXPECT_EQ(store::ObjectCount(L"target"), 0u);

    // This is the very object the package's copy was made from, yet it belongs to the local
    // system. E_INVALIDARG differs from the fault's code, so the refusal cannot be mistaken for
    // the injected failure.
    Held<IobsObject> foreign{Local(settings)};
    IobsObject* others[] = {foreign.p};
    EXPECT_EQ(package->CopyObjects(1, others, OBPC_WITH_REFERENCED, target.p, copies), E_INVALIDARG)
        << "only objects of the package are copied";
    EXPECT_EQ(store::ObjectCount(L"target"), 0u);
}

// The package copies in memory: objects whose store file would be larger than a user's file may be
// (64 MiB) are added and copied whole.
TEST_F(PackageTest, CopiesAreNotBoundByTheLimitOnAUsersFiles) {
    constexpr ULONG kNumbers = 0xE2C04014;
    const std::vector<ULONG> numbers(500000, 1000000); // written as "1000000," each: 4 MB a list
    {
        Held<IobsObject> set{Local(settings)};
        // 17 is the smallest count that passes the limit: a list takes 500000 * 8 = 4000000
        // characters, so 16 lists make 64000000, below 64 MiB (67108864), and 17 make 68000000.
        for (int i = 0; i < 17; ++i) {
            Held<IobsObject> container;
            ASSERT_EQ(localConfiguration->CreateInstance(kSettingsContainer, 1, &container.p), S_OK);
            ASSERT_EQ(container->SetU32Array(kNumbers, static_cast<ULONG>(numbers.size()), numbers.data()),
                      S_OK);
            ASSERT_EQ(set->AddToReferenceArray(0xEEC0000C, container.p), S_OK);
        }
        ASSERT_EQ(localConfiguration->Commit(0, nullptr), S_OK);
    }
    ASSERT_EQ(AddSettings(package.p, true), S_OK) << ErrorText();
    Held<IobsConfiguration> inside = Inside(package.p);
    Held<IobsObject> source{SettingsIn(inside.p)};
    store::AddSystem(L"target");
    Held<IobsConfiguration> target;
    ASSERT_EQ(obsGetConfiguration(L"target", 0, &target.p), S_OK);
    IobsObject* objects[] = {source.p};
    IobsObject* copies[1] = {};
    ASSERT_EQ(package->CopyObjects(1, objects, OBPC_WITH_REFERENCED, target.p, copies), S_OK) << ErrorText();
    Held<IobsObject> copy{copies[0]};
    EXPECT_EQ(store::ObjectCount(L"target"), 19u) << "the set, its container and the 17 lists";
    // More places than the 18 members expected, the first container and the 17 added ones. The
    // places left over stay null, which the loop at the end skips.
    std::vector<IobsObject*> held(32, nullptr);
    ULONG count = 0;
    ASSERT_EQ(copy->GetReferenceArray(0xEEC0000C, 32, held.data(), &count), S_OK);
    ASSERT_EQ(count, 18u);
    // One place more than the list has numbers, so that a copy that came out too long would show
    // in `length`.
    std::vector<ULONG> read(numbers.size() + 1);
    ULONG length = 0;
    EXPECT_EQ(held[17]->GetU32Array(kNumbers, static_cast<ULONG>(read.size()), read.data(), &length), S_OK);
    EXPECT_EQ(length, numbers.size());
    // The last number is checked because a list cut short would lose its end first.
    EXPECT_EQ(read[length - 1], 1000000u);
    for (IobsObject* object : held)
        if (object)
            object->Release();
}

// A package file's objects may take whatever the package holds, more than a user's store file.
TEST_F(PackageTest, AFilesObjectsTakeWhatThePackageHolds) {
    ombrio::PackageFileContents contents;
    // One byte more than 64 MiB, and with the rest of the container still far below
    // kLargestPackageFile. Spaces will do, as ParsePackageFile takes the object file as plain
    // bytes and does not read it as XML.
    contents.objectFile.assign((64u << 20) + 1, ' ');
    ombrio::PackageFileContents read;
    std::string reason;
    ASSERT_TRUE(ombrio::ParsePackageFile(ombrio::SerializePackageFile(contents), read, reason)) << reason;
    EXPECT_EQ(read.ObjectFile().size(), contents.objectFile.size());
}

// A package's copies start with no pending change of their own: a change made after the package's
// commit is reverted like any other.
TEST_F(PackageTest, ACopyIsRevertedLikeAnyObject) {
    {
        // Committing a new name first lets the end of the test tell the states apart: "Default"
        // would be older than the copy, "Changed" would be the change not taken back.
        Held<IobsObject> set{Local(settings)};
        ASSERT_EQ(set->SetString(kName, L"Renamed"), S_OK);
        ASSERT_EQ(localConfiguration->Commit(0, nullptr), S_OK);
    }
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    Held<IobsObject> copy{SettingsIn(inside.p)};
    ASSERT_EQ(copy->SetString(kName, L"Changed"), S_OK);
    // Only the change made since the package was filled may go. If the copying itself still
    // counted as pending, this would undo the copy as well.
    ASSERT_EQ(inside->Revert(), S_OK);
    LPWSTR name = nullptr;
    ASSERT_EQ(copy->GetString(kName, &name), S_OK);
    EXPECT_STREQ(name, L"Renamed");
    CoTaskMemFree(name);
}

// The objects of a package are freed with it; a handle still out reads as removed.
TEST_F(PackageTest, AReleasedPackageFreesItsObjects) {
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    Held<IobsConfiguration> inside = Inside(package.p);
    // Both handles are meant to outlive the package. Its pointer is cleared after the Release so
    // that the fixture's holder does not release it a second time.
    Held<IobsObject> copy{SettingsIn(inside.p)};
    package->Release();
    package.p = nullptr;
    // `inside` still holds a reference, so the objects must go because the package does, not
    // because the last handle is dropped.
    EXPECT_EQ(Names(inside.p), std::vector<std::wstring>{});
    LPWSTR name = nullptr;
    EXPECT_EQ(copy->GetString(kName, &name), store::kRemoved);
}

TEST_F(PackageTest, AFileKeepsStreamsAndObjects) {
    ASSERT_EQ(AddSettings(package.p, true), S_OK);
    {
        Held<IStream> stream;
        ASSERT_EQ(package->CreateStream(kStreamName, &stream.p), S_OK);
        const ULONG version = 7;
        // The count of written bytes is optional, so null is passed here and in the Read below.
        stream->Write(&version, 4, nullptr);
    }
    const std::string path = PathOf("export.obp");
    ASSERT_EQ(ombrio::SavePackage(package.p, path), S_OK);

    Held<IobpcPackage> loaded;
    ASSERT_EQ(ombrio::LoadPackage(path, &loaded.p), S_OK);
    Held<IStream> stream;
    ASSERT_EQ(loaded->OpenStream(kStreamName, &stream.p), S_OK);
    ULONG version = 0;
    EXPECT_EQ(stream->Read(&version, 4, nullptr), S_OK);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(Names(Inside(loaded.p).p), (std::vector<std::wstring>{L"Default", L"Axis 1"}));

    // A package with neither streams nor objects must survive the round trip too, not be taken for
    // a damaged file.
    Held<IobpcPackage> empty;
    ASSERT_EQ(ombrio::CreatePackage(&empty.p), S_OK);
    ASSERT_EQ(ombrio::SavePackage(empty.p, PathOf("empty.obp")), S_OK);
    Held<IobpcPackage> emptyLoaded;
    EXPECT_EQ(ombrio::LoadPackage(PathOf("empty.obp"), &emptyLoaded.p), S_OK);
}

TEST_F(PackageTest, MalformedFilesGiveNoPackage) {
    ombrio::PackageFileContents contents;
    contents.streams.push_back({kStreamName, {10, 0, 0, 0}});
    // 40 bytes: the header at 0, the stream count at 8, the stream's name at 12, its length at 28,
    // its four bytes at 32 and the object file's length, 0, at 36. The offsets below are built
    // from these sizes.
    const std::string good = ombrio::SerializePackageFile(contents);
    std::string twice = good;
    // The low byte of the little-endian count is enough to change 1 into 2.
    twice[8] = 2; // two streams of the same name
    // The stream's record takes 16 + 4 + 4 = 24 bytes from 12 on; its twin goes in at 36, right
    // before the object file's length.
    twice.insert(12 + 16 + 4 + 4, good.substr(12, 16 + 4 + 4));
    std::string longStream = good;
    // The low byte at 28 changes the length from 4 to 100, while only 8 bytes follow it.
    longStream[12 + 16] = 100;
    struct Case {
        std::string bytes;
        std::string reason;
    };
    // Cutting one byte leaves 3 of the 4 bytes of the object file's length. The last case is a
    // whole container, with length 5 and the five bytes "<bad>", so it passes the parser and fails
    // only when the objects are read; its text therefore begins differently. The explicit 9 keeps
    // the zeros inside the literal from ending the string.
    const Case cases[] = {
        {"", "is not a package: it does not start with a package header"},
        {"OBPACKG2" + good.substr(8), "is not a package: it does not start with a package header"},
        {good.substr(0, good.size() - 1), "is not a package: it ends before its objects"},
        {good + "x", "is not a package: it holds bytes after its end"},
        {longStream, "is not a package: it ends inside stream 1"},
        {twice, "is not a package: stream 2 has the name of an earlier one"},
        {good.substr(0, good.size() - 4) + std::string("\x05\0\0\0<bad>", 9),
         "cannot be opened: The file " + PathOf("bad.obp") + " is not well-formed XML"},
    };
    std::string reason;
    // The undamaged bytes have to parse, or the cases could fail for a reason other than their own
    // damage.
    ASSERT_TRUE(ombrio::ParsePackageFile(good, contents, reason));
    for (const Case& c : cases) {
        // The temporary stream closes the file at the end of this statement, so the bytes are on
        // hand before LoadPackage opens it.
        std::ofstream(folder / "bad.obp", std::ios::binary) << c.bytes;
        Held<IobpcPackage> loaded;
        EXPECT_TRUE(FAILED(ombrio::LoadPackage(PathOf("bad.obp"), &loaded.p))) << c.reason;
        EXPECT_EQ(loaded.p, nullptr) << c.reason;
        EXPECT_THAT(ErrorText(), testing::HasSubstr(PathOf("bad.obp") + " " + c.reason));
    }
    Held<IobpcPackage> none;
    EXPECT_EQ(ombrio::LoadPackage(PathOf("missing.obp"), &none.p), STG_E_FILENOTFOUND);
    EXPECT_EQ(ErrorText(),
              "The package " + PathOf("missing.obp") + " cannot be opened: No such file or directory.");
}

// Anything but a regular file of a package's size is refused, at once and with the reason.
TEST_F(PackageTest, OnlyRegularFilesAreReadAsPackages) {
    // No one opens the other end, so a plain blocking open for reading would hang here; the file's
    // kind has to be found out without waiting for a writer.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // /dev/zero never ends, so reading it first and checking its size afterwards would not do
    // either.
    const std::pair<std::string, const char*> cases[] = {
        {PathOf("fifo"), "is not a regular file"},
        {standin::ToWindowsPath("/dev/zero"), "is not a regular file"},
        {standin::ToWindowsPath(folder.string()), "is not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        Held<IobpcPackage> loaded;
        EXPECT_EQ(ombrio::LoadPackage(path, &loaded.p), STG_E_ACCESSDENIED) << path;
        EXPECT_EQ(ErrorText(), "The package " + path + " " + reason + ".");
    }
}

} // namespace
