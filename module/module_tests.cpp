// The built module, loaded as Ombrio loads it.
#include <obprovider.h>
#include <standin/kernel32.h>
#include <standin/mfc.h>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <elf.h>
#endif
#include <fstream>
#include <string>
#include <vector>

namespace {

// The form of the path that LoadLibraryExA gets; the tests that read the file as a stream use
// MODULE_PATH as it is.
const std::string kModule = standin::ToWindowsPath(MODULE_PATH);

// Shared by the exports that take nothing and return an HRESULT. GetProcAddress carries no type,
// so the calling convention has to be right here: in a 32-bit stdcall function the callee clears
// the stack.
typedef HRESULT(STDAPICALLTYPE* NoArguments)();
typedef HRESULT(STDAPICALLTYPE* GetClassObject)(REFCLSID, REFIID, void**);

// Loads the module afresh for each test and looks up the two exports that several tests call. A
// failed assertion in SetUp skips the test's body, so the tests can use the pointers unchecked.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this flag the module's dependencies are looked for beside the module instead of
        // beside the test program; it needs an absolute path.
        module = LoadLibraryExA(kModule.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(module, nullptr);
        getProvider = reinterpret_cast<OBGETPROVIDER>(GetProcAddress(module, "obGetProvider"));
        canUnloadNow = reinterpret_cast<NoArguments>(GetProcAddress(module, "DllCanUnloadNow"));
        ASSERT_NE(getProvider, nullptr);
        ASSERT_NE(canUnloadNow, nullptr);
    }
    void TearDown() override { FreeLibrary(module); }

    HMODULE module = nullptr;
    OBGETPROVIDER getProvider = nullptr;
    NoArguments canUnloadNow = nullptr;
};

#ifdef _WIN32
// Reads the headers from the file without loading it. The optional header's Magic lies at the same
// offset in 32-bit and 64-bit images, so a 64-bit build fails the comparison and is not misread.
TEST(ModuleFile, IsA32BitLibrary) {
    std::ifstream file(MODULE_PATH, std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    file.read(reinterpret_cast<char*>(&dos), sizeof dos);
    ASSERT_TRUE(file);
    ASSERT_EQ(dos.e_magic, IMAGE_DOS_SIGNATURE);
    IMAGE_NT_HEADERS32 nt{};
    file.seekg(dos.e_lfanew);
    file.read(reinterpret_cast<char*>(&nt), sizeof nt);
    ASSERT_TRUE(file);
    EXPECT_EQ(nt.Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    EXPECT_EQ(nt.OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_TRUE(nt.FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(nt.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
}

// The export directory names Ombrio's way in and the COM server's exports, and nothing else.
TEST(ModuleFile, ExportsOnlyItsTable) {
    // Maps the image without running its entry point or loading its imports. In a mapped image
    // every address in the export directory is an offset from the base.
    HMODULE module = LoadLibraryExA(kModule.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(module, nullptr);
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // Zero would mean that there is no export directory, and the lines below would read the DOS
    // header as one.
    ASSERT_NE(directory.VirtualAddress, 0u);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::vector<std::string> exported;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        exported.emplace_back(reinterpret_cast<const char*>(base + names[i]));
    // The name table of a PE file is sorted by character code, so the expected names stand in that
    // order, capitals first.
    EXPECT_EQ(exported, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                                  "DllUnregisterServer", "obGetProvider"}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(base + exports->Name)), "AxivaneUI.obx");
    FreeLibrary(module);
}
#else
// The same check for an ELF build: a 32-bit x86 shared object. The three fields compared have the
// same offsets in the 64-bit header.
TEST(ModuleFile, IsA32BitLibrary) {
    std::ifstream file(MODULE_PATH, std::ios::binary);
    Elf32_Ehdr header{};
    file.read(reinterpret_cast<char*>(&header), sizeof header);
    ASSERT_TRUE(file);
    EXPECT_EQ(header.e_ident[EI_CLASS], ELFCLASS32);
    EXPECT_EQ(header.e_type, ET_DYN);
    EXPECT_EQ(header.e_machine, EM_386);
}
#endif

TEST_F(ModuleTest, ProviderCarriesOneReferenceAndKeepsTheModuleLoaded) {
    // The starting point: nothing is alive yet, so the S_FALSE further down can only come from the
    // provider just made.
    EXPECT_EQ(canUnloadNow(), S_OK);
    IobProvider* provider = nullptr;
    ASSERT_EQ(getProvider(0, &provider), S_OK);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    EXPECT_EQ(provider->AddRef(), 2u);
    EXPECT_EQ(provider->Release(), 1u);
    EXPECT_EQ(provider->Release(), 0u);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

TEST_F(ModuleTest, EveryCallMakesANewProvider) {
    IobProvider* first = nullptr;
    IobProvider* second = nullptr;
    getProvider(0, &first);
    getProvider(0, &second);
    // Compared while both are alive; after a release the second could be given the first one's
    // address.
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
}

TEST_F(ModuleTest, ExportsAnswerAsAServerWithoutClasses) {
    EXPECT_EQ(getProvider(1234, nullptr), E_POINTER);
    auto registerServer = reinterpret_cast<NoArguments>(GetProcAddress(module, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<NoArguments>(GetProcAddress(module, "DllUnregisterServer"));
    auto classObject = reinterpret_cast<GetClassObject>(GetProcAddress(module, "DllGetClassObject"));
    ASSERT_TRUE(registerServer && unregisterServer && classObject);
    EXPECT_EQ(registerServer, unregisterServer) << "one function under two names";
    EXPECT_EQ(GetProcAddress(module, "__delayLoadHelper"), nullptr) << "only the export table is exported";
    EXPECT_EQ(registerServer(), static_cast<HRESULT>(0x80040201));
    EXPECT_EQ(unregisterServer(), static_cast<HRESULT>(0x80040201));
    // Starts as a non-null value, so that the null found afterwards proves that the export cleared
    // it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(classObject(GUID_NULL, IID_IUnknown, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The class is unknown here too, yet E_POINTER comes back: the missing out pointer takes
    // precedence.
    EXPECT_EQ(classObject(GUID_NULL, IID_IUnknown, nullptr), E_POINTER);
}

// Does without the fixture, whose SetUp needs a load that succeeds. The result is set back to TRUE
// at the end, or later loads would be refused as well.
TEST(ModuleLoad, FailedInitialisationRefusesTheLoad) {
    standin::SetBaseInitInstanceResult(FALSE);
    EXPECT_EQ(LoadLibraryExA(kModule.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    standin::SetBaseInitInstanceResult(TRUE);
}

} // namespace
