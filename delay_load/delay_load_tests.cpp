#include "delay_load/delay_load.h"
#include "delay_load/library_search.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// Row order fixes the entry indices: SampleAdd 0, SampleTwice 1, SampleInitializations 2,
// SampleMissing 3. SampleMissing is the row whose lookup has to fail, so the library must not
// export it.
#define BV_SAMPLE_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                      \
    LIBRARY("DelaySample.dll")                                                                               \
    BY_NAME(int, WINAPI, SampleAdd, (int a, int b), (a, b))                                                  \
    BY_ORDINAL(7, int, WINAPI, SampleTwice, (int value), (value))                                            \
    BY_NAME(int, WINAPI, SampleInitializations, (), ())                                                      \
    BY_NAME(int, WINAPI, SampleMissing, (int value), (value))
BV_DECLARE_DELAY_IMPORTS(BV_SAMPLE_IMPORTS)
BV_DEFINE_DELAY_IMPORTS(BV_SAMPLE_IMPORTS)

#define BV_PLAIN_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                       \
    LIBRARY("DelayPlain.dll")                                                                                \
    BY_NAME(int, WINAPI, PlainValue, (), ())
BV_DECLARE_DELAY_IMPORTS(BV_PLAIN_IMPORTS)
BV_DEFINE_DELAY_IMPORTS(BV_PLAIN_IMPORTS)

#define BV_ABSENT_IMPORTS(LIBRARY, BY_NAME, BY_ORDINAL)                                                      \
    LIBRARY("DelayAbsent.dll")                                                                               \
    BY_NAME(int, WINAPI, AbsentValue, (int value), (value))
BV_DECLARE_DELAY_IMPORTS(BV_ABSENT_IMPORTS)
BV_DEFINE_DELAY_IMPORTS(BV_ABSENT_IMPORTS)

namespace {

namespace fs = std::filesystem;
namespace sample = BV_SAMPLE_IMPORTS_binding;
namespace absent = BV_ABSENT_IMPORTS_binding;

// Another thread binding the sample library while its initialisation runs.
bool bindDuringInitialization = false;
// Full path of the copy to load a second time; it has to be set before bindDuringInitialization is
// turned on.
std::string racingPath;

} // namespace

// Plays the other thread without starting one: it fills the module slot between the helper's own
// load and its Publish call. Loading the same file again yields the same handle with a second
// reference, which is the case Publish has to undo.
extern "C" DECLSPEC_EXPORT void WINAPI DelaySampleDuringInitialization() {
    if (bindDuringInitialization)
        sample::delayModule = LoadLibraryExA(racingPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

namespace {

std::string Windows(const fs::path& path) {
    return standin::ToWindowsPath(path.string());
}

// An installation: the module's folder (the preferred folder), two listed folders, a folder
// elsewhere and the caller's current directory; each test puts the libraries where it needs them.
class DelayLoad : public testing::Test {
protected:
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    void SetUp() override {
        root = fs::temp_directory_path() / ("delay_load_tests_" + std::to_string(getpid()));
        for (const char* folder : {"module", "list1", "list2", "elsewhere", "start"})
            fs::create_directories(root / folder);
        // Only the path behind this handle matters: the file name is cut off, which leaves the
        // "module" folder as the preferred one.
        SetDelayLoadDirectoryFromModule(
            standin::ModuleHandleForPath(Windows(root / "module" / "AxivaneUI.obx")));
        // The listed folders are given with a trailing backslash on purpose; the search adds its
        // own separator, so the attempted paths contain two.
        AddDelayLoadSearchDirectory(Windows(root / "list1") + "\\");
        AddDelayLoadSearchDirectory(Windows(root / "list2") + "\\");
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(root / "start").c_str()));
        // Whatever was loaded before this point must not count among the attempts of the case.
        standin::ClearLoadAttempts();
    }
    // The system keeps a loaded library's file and the current directory from being removed: the
    // libraries the case bound or loaded are unloaded and the current directory left first.
    void TearDown() override {
        // GetModuleHandleA adds no reference, so each pass drops exactly one, and the loop ends
        // when the library is really unloaded, however many references the case left.
        for (const char* library : {"DelaySample.dll", "DelayPlain.dll"})
            while (HMODULE loaded = GetModuleHandleA(library))
                FreeLibrary(loaded);
        SetCurrentDirectoryA(Windows(root.parent_path()).c_str());
        fs::remove_all(root);
    }

    // Copies a built test library into one of the folders; copy_file without options throws if the
    // file is already there, so a case puts a library into a folder once.
    void Put(const char* library, const char* folder) const {
        fs::copy_file(fs::path(DELAY_TEST_LIBRARIES) / library, root / folder / library);
    }
    std::string Folder(const char* folder) const { return Windows(root / folder); }
    std::string CurrentDirectory() const {
        char folder[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, folder);
        return folder;
    }
    // Reduces the log to pairs of attempted name and current directory. The flags are checked here
    // for each attempt, so a wrong flag fails every case that compares attempts.
    std::vector<std::pair<std::string, std::string>> Attempts() const {
        std::vector<std::pair<std::string, std::string>> attempts;
        for (const standin::LoadAttempt& attempt : standin::LoadAttempts()) {
            EXPECT_EQ(attempt.flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH)) << attempt.name;
            attempts.emplace_back(attempt.name, attempt.currentDirectory);
        }
        return attempts;
    }
    // Every attempt of the search rule for a library found nowhere, with its current directory.
    std::vector<std::pair<std::string, std::string>> FullSearch(const std::string& library) const {
        // The preferred folder is stored without a trailing backslash and gets one separator,
        // while the listed ones end up with two. The last attempt is the bare name, made with the
        // preferred folder current again.
        return {{Folder("module") + "\\" + library, Folder("module")},
                {Folder("list1") + "\\\\" + library, Folder("list1")},
                {Folder("list2") + "\\\\" + library, Folder("list2")},
                {library, Folder("module")}};
    }

    fs::path root;
};

// Needs no fixture, because reading the descriptor loads nothing; it only turns the RVAs back into
// pointers and compares them with the objects they were made from.
TEST(DelayImportRecords, RowsMakeTheDescriptorAndItsTablesFromRvas) {
    const ImgDelayDescr& descriptor = sample::DelayDescriptor();
    EXPECT_EQ(descriptor.grAttrs, static_cast<DWORD>(dlattrRva));
    EXPECT_STREQ(PFromRva<LPCSTR>(descriptor.rvaDLLName), "DelaySample.dll");
    EXPECT_EQ(PFromRva<HMODULE*>(descriptor.rvaHmod), &sample::delayModule);
    EXPECT_EQ(PFromRva<FARPROC*>(descriptor.rvaIAT), sample::delayImportTable.data());
    EXPECT_EQ(descriptor.rvaBoundIAT, 0u) << "no bound addresses to trust";
    EXPECT_EQ(descriptor.rvaUnloadIAT, 0u) << "no unload information";
    EXPECT_EQ(descriptor.dwTimeStamp, 0u);

    const auto names = PFromRva<PCImgThunkData>(descriptor.rvaINT);
    // An import by name holds the RVA of its hint and name, with the top bit clear; that bit is
    // what tells the two kinds of row apart.
    const DWORD byName = names[sample::SampleAdd_entry].u1.AddressOfData;
    EXPECT_FALSE(IMAGE_SNAP_BY_ORDINAL(byName));
    EXPECT_EQ(PFromRva<PIMAGE_IMPORT_BY_NAME>(byName)->Hint, 0);
    EXPECT_STREQ(PFromRva<PIMAGE_IMPORT_BY_NAME>(byName)->Name, "SampleAdd");
    // The ordinal row is stored as the flag combined with 7, 0x80000007 in a 32-bit thunk, and
    // IMAGE_ORDINAL takes the low 16 bits back out.
    const DWORD byOrdinal = names[sample::SampleTwice_entry].u1.Ordinal;
    EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL(byOrdinal));
    EXPECT_EQ(IMAGE_ORDINAL(byOrdinal), 7u);
}

TEST_F(DelayLoad, LibraryBesideTheModuleIsBoundFromThereAndInitialisedOnce) {
    Put("DelaySample.dll", "module");
    Put("DelaySample.dll", "list1");
    Put("DelaySample.dll", "start"); // the system's search order would find this copy
    // The first call runs the stub, which loads, initialises and binds before it passes the
    // arguments on. The copies in list1 and start must stay untouched.
    EXPECT_EQ(SampleAdd(2, 3), 5);
    EXPECT_EQ(Attempts(), (std::vector<std::pair<std::string, std::string>>{
                              {Folder("module") + "\\DelaySample.dll", Folder("module")}}));
    EXPECT_EQ(CurrentDirectory(), Folder("start"));
    char path[MAX_PATH];
    GetModuleFileNameA(sample::delayModule, path, MAX_PATH);
    EXPECT_EQ(std::string(path), Folder("module") + "\\DelaySample.dll");

    // SampleTwice still has its own unbound stub, but the helper finds the module handle set and
    // goes straight to the lookup, so there is no further load or initialisation.
    EXPECT_EQ(SampleTwice(21), 42) << "by ordinal";
    EXPECT_EQ(SampleAdd(1, 1), 2);
    EXPECT_EQ(SampleInitializations(), 1);
    EXPECT_EQ(standin::LoadAttempts().size(), 1u) << "further functions of a bound library load nothing";
    EXPECT_EQ(sample::delayImportTable[sample::SampleAdd_entry],
              GetProcAddress(sample::delayModule, "SampleAdd"))
        << "the entry leads straight to the function";
}

TEST_F(DelayLoad, FoldersAreTriedInOrderEachAsTheCurrentDirectory) {
    Put("DelaySample.dll", "list2");
    EXPECT_EQ(SampleAdd(2, 3), 5);
    auto expected = FullSearch("DelaySample.dll");
    // The copy in list2 ends the search at the third attempt, so the fourth, by bare name, must
    // not appear.
    expected.pop_back();
    EXPECT_EQ(Attempts(), expected);
    EXPECT_EQ(CurrentDirectory(), Folder("start"));
}

// Here the helper's lookup of bvPostDelayLoad is expected to find nothing, which must be no error:
// the call is skipped and binding goes on.
TEST_F(DelayLoad, LibraryWithoutInitialisationLoadsNormally) {
    Put("DelayPlain.dll", "module");
    EXPECT_EQ(PlainValue(), 42);
    EXPECT_EQ(CurrentDirectory(), Folder("start"));
}

TEST_F(DelayLoad, LibraryAlreadyLoadedIsBoundByItsName) {
    Put("DelaySample.dll", "elsewhere");
    // This folder is not on the search path, so the three attempts by full path fail, and the
    // final one by bare name succeeds because the system matches a library that is already loaded.
    HMODULE loaded = LoadLibraryExA((Folder("elsewhere") + "\\DelaySample.dll").c_str(), nullptr, 0);
    ASSERT_NE(loaded, nullptr);
    standin::ClearLoadAttempts();
    EXPECT_EQ(SampleAdd(2, 3), 5);
    EXPECT_EQ(Attempts(), FullSearch("DelaySample.dll"));
    EXPECT_EQ(sample::delayModule, loaded);
    EXPECT_EQ(CurrentDirectory(), Folder("start"));
}

// The record a handler sees, while it is alive.
DelayLoadInfo seen;
// Zero means that no exception has reached the handler since the last ScopedHandler was made.
DWORD seenCode;
// Address the handler supplies to the helper; null makes it record the failure and pass the
// exception on.
FARPROC continueWith;
LONG WINAPI RecordDelayLoadFailure(PEXCEPTION_POINTERS pointers) {
    seenCode = pointers->ExceptionRecord->ExceptionCode;
    auto* info = reinterpret_cast<DelayLoadInfo*>(pointers->ExceptionRecord->ExceptionInformation[0]);
    // The record lives on the helper's stack, so it is copied. The copy's pointers stay usable
    // afterwards because they lead to static tables and names.
    seen = *info;
    if (!continueWith)
        return EXCEPTION_CONTINUE_SEARCH;
    // The write goes to the helper's own record, not the copy, since the helper reads pfnCur from
    // it once RaiseException returns.
    info->pfnCur = continueWith;
    return EXCEPTION_CONTINUE_EXECUTION;
}
// Negating the argument gives a result that shows the call arrived here with its argument intact.
int WINAPI Fallback(int value) {
    return -value;
}

#ifdef _WIN32
// The system ends a program whose exception no handler continues (the stand-in throws it to the
// caller); added last, this one continues it with the fallback, as a handler of the caller's would.
LONG WINAPI ContinueWithFallback(PEXCEPTION_POINTERS pointers) {
    reinterpret_cast<DelayLoadInfo*>(pointers->ExceptionRecord->ExceptionInformation[0])->pfnCur =
        reinterpret_cast<FARPROC>(&Fallback);
    return EXCEPTION_CONTINUE_EXECUTION;
}
#endif

// Keeps the recording handler registered for one scope. It is added at the front, so it sees the
// exception before a handler appended at the end. Scopes must not overlap, because the
// continuation and the recorded code are shared globals.
struct ScopedHandler {
    explicit ScopedHandler(FARPROC continuation)
        : handle(AddVectoredExceptionHandler(1, RecordDelayLoadFailure)) {
        continueWith = continuation;
        seenCode = 0;
    }
    ~ScopedHandler() { RemoveVectoredExceptionHandler(handle); }
    PVOID handle;
};

TEST_F(DelayLoad, MissingLibraryRaisesModuleNotFoundAndLeavesTheEntryUnbound) {
    // The entry starts out holding the stub's address, so finding this value again later proves
    // that nothing was written to it.
    const FARPROC stub = reinterpret_cast<FARPROC>(&absent::AbsentValue_bind);
    {
        ScopedHandler handler(nullptr);
#ifdef _WIN32
        // Zero appends the handler at the end, so the recording handler runs first and sees the
        // record before the fallback is put in.
        PVOID last = AddVectoredExceptionHandler(0, ContinueWithFallback);
        EXPECT_EQ(AbsentValue(1), -1);
        RemoveVectoredExceptionHandler(last);
#else
        EXPECT_THROW(AbsentValue(1), standin::StructuredException);
#endif
        // The code combines error severity, facility 0x6D and ERROR_MOD_NOT_FOUND, which is 126 or
        // 0x7E.
        EXPECT_EQ(seenCode, 0xC06D007Eu);
    }
    // The 32-bit size of the record: seven fields of 4 bytes and the 8-byte description of the
    // function, 28 + 8 = 36.
    EXPECT_EQ(seen.cb, 36u);
    EXPECT_EQ(seen.pidd, &absent::DelayDescriptor());
    EXPECT_EQ(seen.ppfn, &absent::delayImportTable[absent::AbsentValue_entry]);
    EXPECT_STREQ(seen.szDll, "DelayAbsent.dll");
    EXPECT_TRUE(seen.dlp.fImportByName);
    EXPECT_STREQ(seen.dlp.szProcName, "AbsentValue");
    EXPECT_EQ(seen.hmodCur, nullptr);
    // Raise stores the last error first, so this is the code left by the failed final attempt.
    EXPECT_EQ(seen.dwLastError, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(Attempts(), FullSearch("DelayAbsent.dll"));
    EXPECT_EQ(CurrentDirectory(), Folder("start")) << "restored before the exception";
    EXPECT_EQ(absent::delayImportTable[absent::AbsentValue_entry], stub);

    // Clears the log so that the second call's full search can be checked alone; it happens
    // because neither the entry nor the module handle was set.
    standin::ClearLoadAttempts();
    ScopedHandler handler(reinterpret_cast<FARPROC>(&Fallback));
    EXPECT_EQ(AbsentValue(5), -5) << "a handler that continues supplies the address";
    EXPECT_EQ(absent::delayImportTable[absent::AbsentValue_entry], stub) << "the next call tries again";
    EXPECT_EQ(Attempts(), FullSearch("DelayAbsent.dll"));
}

TEST_F(DelayLoad, MissingFunctionRaisesProcedureNotFound) {
    Put("DelaySample.dll", "module");
    {
        ScopedHandler handler(nullptr);
#ifdef _WIN32
        PVOID last = AddVectoredExceptionHandler(0, ContinueWithFallback);
        EXPECT_EQ(SampleMissing(1), -1);
        RemoveVectoredExceptionHandler(last);
#else
        EXPECT_THROW(SampleMissing(1), standin::StructuredException);
#endif
        // The same composition as for a missing library, with ERROR_PROC_NOT_FOUND, 127 or 0x7F,
        // in the low part.
        EXPECT_EQ(seenCode, 0xC06D007Fu);
    }
    // The handle is published before the function is looked up, so a failed lookup leaves the
    // library loaded and bound.
    EXPECT_EQ(seen.hmodCur, sample::delayModule);
    EXPECT_NE(seen.hmodCur, nullptr) << "the library stays bound";
    EXPECT_STREQ(seen.dlp.szProcName, "SampleMissing");
    EXPECT_EQ(seen.dwLastError, static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(CurrentDirectory(), Folder("start"));

    ScopedHandler handler(reinterpret_cast<FARPROC>(&Fallback));
    // Where the exception was thrown to the caller, the entry is still the stub and this call
    // raises again; where the appended handler continued it, the entry already holds the fallback.
    // Both ways give -3.
    EXPECT_EQ(SampleMissing(3), -3);
    EXPECT_EQ(sample::delayImportTable[sample::SampleMissing_entry], reinterpret_cast<FARPROC>(&Fallback))
        << "the entry receives the record's function address";
    EXPECT_EQ(SampleInitializations(), 1);
    EXPECT_EQ(standin::LoadAttempts().size(), 1u);
}

// Follows the reference count: the helper's load makes it 1, the load during initialisation 2, and
// Publish, finding the same handle in the slot, drops it back to 1. The case's own FreeLibrary
// then reaches 0 and unloads the library.
TEST_F(DelayLoad, LibraryBoundMeanwhileIsNotKeptTwice) {
    Put("DelaySample.dll", "module");
    // This must name the very file the helper loads first, or the two loads would not share one
    // handle.
    racingPath = Folder("module") + "\\DelaySample.dll";
    bindDuringInitialization = true;
    EXPECT_EQ(SampleAdd(2, 3), 5);
    bindDuringInitialization = false;
    ASSERT_NE(sample::delayModule, nullptr);
    EXPECT_TRUE(FreeLibrary(sample::delayModule)) << "the one reference the binding keeps";
    EXPECT_EQ(GetModuleHandleA("DelaySample.dll"), nullptr) << "the second load was undone";
}

// The uncontested counterpart: the slot was empty at Publish, so nothing is released there and the
// single reference of the load remains.
TEST_F(DelayLoad, BindingKeepsOneReference) {
    Put("DelaySample.dll", "module");
    EXPECT_EQ(SampleAdd(2, 3), 5);
    EXPECT_TRUE(FreeLibrary(sample::delayModule));
    EXPECT_EQ(GetModuleHandleA("DelaySample.dll"), nullptr);
}

} // namespace
