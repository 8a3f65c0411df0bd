#include "core/host_services.h"
#include "core/testing/fake_store.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Has to name the same key as kHostRegistryKey, which the loader opens; otherwise paths stored
// here are not found.
const char* const kOmbrioKey = "Software\\Brevantis\\Ombrio";
const std::vector<std::string> kNoDebugOutput;

// Each case gets install folders of its own under the test root, holding copies of the fake store
// libraries, and starts in a working folder of its own.
class HostServices : public ::testing::Test {
protected:
    // Leftovers of an earlier run are deleted before the folders are made, and the load and debug
    // records are emptied last, so that a case counts only what it causes itself.
    void SetUp() override {
        // For a parameterized case the name contains a slash, as in "ChoosesTheFolder/Both", so
        // the root is then two folders deep; create_directories makes both levels.
        root_ = fs::path(HOST_SERVICES_TEST_ROOT) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "work");
        standin::ClearRegistry();
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(root_ / "work").c_str()));
        standin::ClearLoadAttempts();
        standin::ClearDebugOutput();
    }

    static std::string Windows(const fs::path& posix) { return standin::ToWindowsPath(posix.string()); }

    // An install folder with the libraries named; answers its Windows path with a trailing backslash.
    std::string Install(const std::string& name, std::initializer_list<const char*> libraries) {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        // Overwriting lets a case call this again for the same folder to add a library later.
        for (const char* library : libraries)
            fs::copy_file(fs::path(FAKE_STORE_LIBRARIES) / library, folder / library,
                          fs::copy_options::overwrite_existing);
        // LoadHostServices appends "obs.dll" directly to the stored path, so the separator must
        // already be part of it.
        return Windows(folder) + "\\";
    }
    std::string FullInstall(const std::string& name = "Ombrio") {
        return Install(name, {"obs.dll", "obsutils.dll"});
    }

    static void Register(const char* name, const std::string& path) {
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, kOmbrioKey, name, path);
    }

    std::string WorkFolder() const { return Windows(root_ / "work"); }

    // When the path does not fit, GetCurrentDirectoryA returns the size it needs, which is above
    // MAX_PATH, and the answer is an empty string.
    static std::string CurrentDirectory() {
        char buffer[MAX_PATH];
        return GetCurrentDirectoryA(MAX_PATH, buffer) < MAX_PATH ? buffer : "";
    }

    // Looks the library up without loading it, so asking does not add a load attempt; the answer
    // is null while obs.dll is not loaded. The record lives inside the fake library and is reached
    // through a function it exports.
    static FakeStoreCalls* StoreCalls() {
        HMODULE store = GetModuleHandleA("obs.dll");
        auto record = store ? reinterpret_cast<FakeStoreCallsFunction>(
                                  reinterpret_cast<void*>(GetProcAddress(store, "FakeStoreCallsRecord")))
                            : nullptr;
        return record ? record() : nullptr;
    }

    // Detach hands the smart pointer's reference to the caller, so every configuration that is not
    // null must go through Release. The flags are a fixed value that the first case looks for
    // again in the store's record.
    static IobsConfiguration* Open(LPCWSTR system, HRESULT* result) {
        return GetHostConfiguration(0x840, system, result).Detach();
    }

    // Answers the remaining reference count, so 0 means that the caller held the last reference.
    static ULONG Release(IobsConfiguration* configuration) {
        return reinterpret_cast<IUnknown*>(configuration)->Release();
    }

private:
    fs::path root_;
};

TEST_F(HostServices, LoadsBothLibrariesOnceFromTheInstallFolder) {
    const std::string install = FullInstall();
    Register("SelfRegisteredPath", install);
    // The current directory is reported without a trailing backslash, so the expected folder drops
    // the one Install adds.
    const std::string folder = install.substr(0, install.size() - 1);

    // The second round tells apart what happens once, the loading, from what happens on every
    // call, obsInitialize and obsGetConfiguration.
    for (int call = 0; call < 2; ++call) {
        // A preset that is neither S_OK nor E_FAIL, so finding S_OK proves that the result was
        // written.
        HRESULT result = 0x12345678;
        IobsConfiguration* configuration = Open(L"local", &result);
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(Release(configuration), 0u) << "the configuration carries one reference for the caller";
        EXPECT_EQ(CurrentDirectory(), WorkFolder()) << "the current directory is restored";
    }

    // Two rounds with two libraries would give four attempts if the loading were repeated; obs.dll
    // is tried before obsutils.dll.
    const auto attempts = standin::LoadAttempts();
    ASSERT_EQ(attempts.size(), 2u) << "the libraries are loaded once";
    EXPECT_EQ(attempts[0].name, install + "obs.dll");
    EXPECT_EQ(attempts[1].name, install + "obsutils.dll");
    for (const auto& attempt : attempts) {
        EXPECT_EQ(attempt.flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH));
        EXPECT_EQ(attempt.currentDirectory, folder) << "the install folder is the current directory";
        EXPECT_TRUE(attempt.loaded);
    }
    EXPECT_NE(GetModuleHandleA("obsutils.dll"), nullptr) << "obsutils.dll stays loaded";
    EXPECT_EQ(standin::DebugOutput(), kNoDebugOutput);

    // The record adds up both rounds, hence the counts of 2, while names, flags and directories
    // are single values.
    FakeStoreCalls* calls = StoreCalls();
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->initializeCalls, 2) << "obsInitialize runs before every configuration";
    EXPECT_EQ(calls->initializeArgument, 0u);
    EXPECT_EQ(calls->initializeDirectory, folder);
    EXPECT_EQ(calls->getConfigurationCalls, 2);
    EXPECT_EQ(calls->systemName, L"local");
    EXPECT_EQ(calls->flags, 0x840u);
    EXPECT_EQ(calls->getConfigurationDirectory, folder);
    EXPECT_EQ(calls->liveConfigurations, 0);
}

// Which value of Ombrio's key names the install folder.
enum class Stored { kMissing, kTerminated, kUnterminated, kFillsBufferUnterminated, kTooLong };
// kNone stands for a registry without a usable path, in which case no library load is even tried.
enum class Chosen { kSelfRegistered, kCurrent, kNone };
struct PrecedenceCase {
    const char* name;
    Stored selfRegistered;
    Stored current;
    Chosen chosen;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the bytes of the struct.
void PrintTo(const PrecedenceCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallPathPrecedence : public HostServices, public ::testing::WithParamInterface<PrecedenceCase> {
protected:
    // Stores the folder in the form asked; the forms that cannot name it pad it to their length.
    static void Store(const char* name, Stored form, const std::string& folder) {
        // Works on a copy, since each form changes the length or the ending. The padded forms
        // presume a folder shorter than MAX_PATH; resize would cut a longer one.
        std::string text = folder;
        switch (form) {
        case Stored::kMissing:
            return;
        // The terminator becomes part of the stored bytes, so the size read back is the path's
        // length plus one.
        case Stored::kTerminated:
            text.push_back('\0');
            break;
        // Only the path's characters are stored; ReadPathValue has to put the terminator at
        // buffer[size] itself.
        case Stored::kUnterminated:
            break;
        // Exactly 260 bytes: the query succeeds, but the last byte is 'x' and leaves no room for a
        // terminator, so ReadPathValue answers false.
        case Stored::kFillsBufferUnterminated:
            text.resize(MAX_PATH, 'x');
            break;
        // With 261 bytes the value exceeds the 260-byte buffer and the query itself fails.
        case Stored::kTooLong:
            text.resize(MAX_PATH + 1, 'x');
            break;
        }
        // Built from iterators rather than from a C string, so a terminator is stored only where
        // the form added one.
        standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kOmbrioKey, name, REG_SZ,
                                  std::vector<BYTE>(text.begin(), text.end()));
    }
};

TEST_P(InstallPathPrecedence, ChoosesTheFolder) {
    const PrecedenceCase& c = GetParam();
    // Both folders hold complete libraries, so loading works from either and only the path of the
    // first attempt shows which was chosen.
    const std::string self = FullInstall("SelfRegistered");
    const std::string current = FullInstall("Current");
    Store("SelfRegisteredPath", c.selfRegistered, self);
    Store("CurrentPath", c.current, current);

    HRESULT result = 0;
    IobsConfiguration* configuration = Open(L"local", &result);
    const auto attempts = standin::LoadAttempts();
    // An empty install path ends LoadHostServices before its first LoadLibraryExA call, which
    // leaves the message as the only trace.
    if (c.chosen == Chosen::kNone) {
        EXPECT_EQ(configuration, nullptr);
        EXPECT_TRUE(attempts.empty());
        EXPECT_EQ(standin::DebugOutput(), std::vector<std::string>{"Failed to get ombrio install path.\n"});
        return;
    }
    ASSERT_NE(configuration, nullptr);
    Release(configuration);
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts[0].name, (c.chosen == Chosen::kSelfRegistered ? self : current) + "obs.dll");
}

// SelfRegisteredPath wins whenever it can be read, and CurrentPath steps in when it is missing or
// does not fit. In "SelfRegisteredFillingTheBuffer" the first value is refused at 260 bytes, so
// the path copied from CurrentPath replaces whatever the failed read left in the buffer. The names
// become part of the test names, so they must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Registry, InstallPathPrecedence,
    ::testing::Values(
        PrecedenceCase{"Both", Stored::kTerminated, Stored::kTerminated, Chosen::kSelfRegistered},
        PrecedenceCase{"OnlySelfRegistered", Stored::kTerminated, Stored::kMissing, Chosen::kSelfRegistered},
        PrecedenceCase{"OnlyCurrent", Stored::kMissing, Stored::kTerminated, Chosen::kCurrent},
        PrecedenceCase{"Neither", Stored::kMissing, Stored::kMissing, Chosen::kNone},
        PrecedenceCase{"SelfRegisteredWithoutTerminator", Stored::kUnterminated, Stored::kTerminated,
                       Chosen::kSelfRegistered},
        PrecedenceCase{"CurrentWithoutTerminator", Stored::kMissing, Stored::kUnterminated, Chosen::kCurrent},
        PrecedenceCase{"SelfRegisteredFillingTheBuffer", Stored::kFillsBufferUnterminated,
                       Stored::kTerminated, Chosen::kCurrent},
        PrecedenceCase{"SelfRegisteredTooLong", Stored::kTooLong, Stored::kTerminated, Chosen::kCurrent},
        PrecedenceCase{"CurrentTooLongAlone", Stored::kMissing, Stored::kTooLong, Chosen::kNone}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

// loadAttempted is set before the path is looked up, so a failed first call also settles the later
// ones: two calls give one message.
TEST_F(HostServices, MissingInstallPathIsReportedOnceAndNeverRetried) {
    for (int call = 0; call < 2; ++call) {
        // Preset to success, so a call that forgot to write the result would be noticed.
        HRESULT result = 0;
        EXPECT_EQ(Open(L"local", &result), nullptr);
        EXPECT_EQ(result, E_FAIL) << "no configuration is never reported as success";
        EXPECT_EQ(CurrentDirectory(), WorkFolder());
    }
    EXPECT_EQ(standin::DebugOutput(), std::vector<std::string>{"Failed to get ombrio install path.\n"});

    // A valid path that arrives after the first attempt changes nothing: no load is tried and no
    // further message appears.
    Register("SelfRegisteredPath", FullInstall());
    EXPECT_EQ(Open(L"local", nullptr), nullptr) << "the registry is read once per process";
    EXPECT_TRUE(standin::LoadAttempts().empty());
    EXPECT_EQ(standin::DebugOutput().size(), 1u);
}

// Without obs.dll there is no entry point to call, so the answer is E_FAIL; obsutils.dll is still
// loaded, since its load does not depend on the first one.
TEST_F(HostServices, MissingStoreLibraryAnswersNullWithoutAMessage) {
    const std::string install = Install("Ombrio", {"obsutils.dll"});
    Register("CurrentPath", install);
    HRESULT result = S_OK;
    EXPECT_EQ(Open(L"local", &result), nullptr);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(standin::DebugOutput(), kNoDebugOutput);
    EXPECT_NE(GetModuleHandleA("obsutils.dll"), nullptr);
    EXPECT_EQ(CurrentDirectory(), WorkFolder());

    // Completes the folder after the failed attempt. The count stays at 2, the failed obs.dll and
    // the obsutils.dll of the first call.
    Install("Ombrio", {"obs.dll"});
    EXPECT_EQ(Open(L"local", nullptr), nullptr) << "the loading is attempted once per process";
    EXPECT_EQ(standin::LoadAttempts().size(), 2u);
}

// The entry points are taken from obs.dll before obsutils.dll is tried, so its absence costs one
// debug message and nothing else.
TEST_F(HostServices, MissingUtilityLibraryIsReportedAndConfigurationsStillOpen) {
    Register("SelfRegisteredPath", Install("Ombrio", {"obs.dll"}));
    for (int call = 0; call < 2; ++call) {
        IobsConfiguration* configuration = Open(L"local", nullptr);
        ASSERT_NE(configuration, nullptr);
        Release(configuration);
    }
    EXPECT_EQ(standin::DebugOutput(), std::vector<std::string>{"Failed to load obsutils.dll\n"});
}

// The store's own error code must reach the caller unchanged, not replaced by the E_FAIL that
// marks a missing library.
TEST_F(HostServices, StoreFailureGoesToTheResultAndNullResultIsAccepted) {
    Register("SelfRegisteredPath", FullInstall());
    HRESULT result = S_OK;
    EXPECT_EQ(Open(kUnreachableSystem, &result), nullptr);
    EXPECT_EQ(result, kUnreachableResult);
    EXPECT_EQ(CurrentDirectory(), WorkFolder()) << "restored after a failure too";

    EXPECT_EQ(Open(kUnreachableSystem, nullptr), nullptr);
    IobsConfiguration* configuration = Open(nullptr, nullptr);
    ASSERT_NE(configuration, nullptr);
    Release(configuration);
    // Three calls in all: two for the unreachable system and one with a null name, which is the
    // last and so the one systemNameGiven describes.
    FakeStoreCalls* calls = StoreCalls();
    ASSERT_NE(calls, nullptr);
    EXPECT_FALSE(calls->systemNameGiven) << "a null system name is passed on";
    EXPECT_EQ(calls->getConfigurationCalls, 3);
}

// The registry is emptied between reading and loading, so the open can succeed only with the path
// kept from the first read. LoadHostServices calls GetHostInstallPath again while holding the
// lock, which a critical section allows on the same thread.
TEST_F(HostServices, InstallPathReadFirstServesTheLaterLoading) {
    Register("SelfRegisteredPath", FullInstall());
    GetHostInstallPath();
    standin::ClearRegistry();
    IobsConfiguration* configuration = Open(L"local", nullptr);
    ASSERT_NE(configuration, nullptr);
    Release(configuration);
}

// The lock is held for the whole loading, so a thread that arrives second waits until the entry
// points are set instead of seeing loadAttempted with no function to call.
TEST_F(HostServices, ConcurrentFirstCallsLoadOnce) {
    Register("SelfRegisteredPath", FullInstall());
    std::vector<std::thread> threads;
    // Sized before the threads start, because each thread keeps a reference to its own element and
    // growing the vector would invalidate it.
    std::vector<IobsConfiguration*> configurations(4);
    for (IobsConfiguration*& configuration : configurations)
        threads.emplace_back([&configuration] { configuration = Open(L"local", nullptr); });
    // All threads are joined before the main thread reads the pointers they wrote.
    for (std::thread& thread : threads)
        thread.join();
    for (IobsConfiguration* configuration : configurations) {
        ASSERT_NE(configuration, nullptr);
        Release(configuration);
    }
    EXPECT_EQ(standin::LoadAttempts().size(), 2u);
}

} // namespace
