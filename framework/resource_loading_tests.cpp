/*
 * Checks where icons and texts come from for a resource id: a negative id leads to Ombrio's
 * libraries, any other to the running module or, when one is given, to the provider. The fixture
 * makes the test program the resource module, enters Ombrio's folder and empties the record of
 * library loads, so what a test finds there is its own doing. The standin functions tell an icon's
 * origin, the libraries tried and the number of live BSTRs. The provider used here notes the ids
 * that reach it; an id noted once though asked for twice shows that the first answer was kept.
 */
#include "framework/resource_loading.h"

#include "framework/module_handles.h"
#include "framework/provider.h"
#include "framework/testing/ansi_text.h"

#include <standin/com.h>
#include <standin/kernel32.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

// Notes each id before answering. Icons still come from the base class and so from real resources,
// while texts are a fixed string that no resource has, which tells a text of the provider from one
// of the module.
class LoadingProvider : public CobProvider {
public:
    HICON LoadImage(WORD id) override {
        imageIds.push_back(id);
        return CobProvider::LoadImage(id);
    }
    int LoadString(UINT id, LPSTR buffer, int size) override {
        stringIds.push_back(id);
        // lstrcpynA cuts the text to the buffer and terminates it; the length of what was written
        // is the answer, as with the system's LoadString.
        return lstrlenA(lstrcpynA(buffer, "from the provider", size));
    }
    std::vector<WORD> imageIds;
    std::vector<UINT> stringIds;
};

// The module reads its texts narrow: a text as the user's ANSI code page carries it.
std::wstring ThroughAnsiCodePage(const wchar_t* text) {
    const std::string narrow = testing_support::AnsiText(text);
    // One wide character per byte is room enough. A double-byte character turns two bytes into
    // one, so the string is cut to the converted length afterwards.
    std::wstring wide(narrow.size(), L'\0');
    wide.resize(
        static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                                                wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

std::string BaseName(const std::string& path) {
    // Without a backslash rfind answers npos, and npos + 1 wraps to 0, so the whole name is kept.
    return path.substr(path.rfind('\\') + 1);
}

// Ombrio's resource libraries are found by name in the current directory, Ombrio's install folder.
class ResourceLoading : public testing::Test {
protected:
    void SetUp() override {
        // Ids of 0 or more without a provider are read from this instance, here the test program
        // itself.
        obModuleHandles().resourceInstance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(standin::ToWindowsPath(OMBRIO_FOLDER).c_str()));
        // Comes last, so that nothing loaded during the setup counts as a load of the test.
        standin::ClearLoadAttempts();
    }

    // The library the icon came from.
    static std::string IconLibrary(HICON icon) {
        standin::IconDescription description;
        return standin::DescribeIcon(icon, description) ? BaseName(description.library) : "<no icon>";
    }
    static std::wstring Text(CobProvider* provider, LONG id) {
        // Not a valid BSTR: obLoadItemString has to overwrite it, as it is read and freed below.
        BSTR text = reinterpret_cast<BSTR>(1);
        EXPECT_TRUE(obLoadItemString(provider, id, &text));
        // Keeps a null apart from an empty text, which is what a missing string has to give.
        std::wstring copy = text ? text : L"<null>";
        SysFreeString(text);
        return copy;
    }
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (const standin::LoadAttempt& attempt : standin::LoadAttempts()) {
            // Flags of 0 ask for an ordinary load, not one as a data file.
            EXPECT_EQ(attempt.flags, 0u);
            names.push_back(attempt.name);
        }
        return names;
    }
};

TEST_F(ResourceLoading, NegativeIdsComeFromTheLibraryOfTheUsersLanguage) {
    struct Case {
        LCID locale;
        const char* library;
        const wchar_t* text;
    };
    // The primary language is the low 10 bits of the language id: 0x0407 and 0x0807 both give
    // 0x07, German, and so share a library. 0x0409 gives 0x09 and 0x0410 gives 0x10; neither has a
    // case of its own, so both end at the default library.
    const Case cases[] = {
        {0x0409, "BvOmbrioRes.dll", L"Settings"},         {0x0407, "BvOmbrioResDeu.dll", L"Einstellungen"},
        {0x0807, "BvOmbrioResDeu.dll", L"Einstellungen"}, {0x040C, "BvOmbrioResFra.dll", L"Param\u00e8tres"},
        {0x0411, "BvOmbrioResJpn.dll", L"\u8a2d\u5b9a"},  {0x0410, "BvOmbrioRes.dll", L"Settings"},
    };
    for (const Case& c : cases) {
        standin::SetUserLocale(c.locale);
        standin::ClearLoadAttempts();
        HICON icon = nullptr;
        EXPECT_EQ(obLoadItemImage(nullptr, -1, &icon), S_OK) << c.library;
        EXPECT_EQ(IconLibrary(icon), c.library);
        // The expected text takes the same way through the ANSI code page as the loaded one, so
        // the comparison also holds where that code page lacks some of the characters.
        EXPECT_EQ(Text(nullptr, -1), ThroughAnsiCodePage(c.text)) << c.library;
        // One load for the icon and one for the text. The main library is not tried, as the first
        // library had both.
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{c.library, c.library}));
        EXPECT_EQ(GetModuleHandleA(c.library), nullptr) << "freed after each use";
    }
}

TEST_F(ResourceLoading, OmbriosMainLibraryIsTheLastResort) {
    HICON icon = nullptr;
    EXPECT_EQ(obLoadItemImage(nullptr, -2, &icon), S_OK);
    EXPECT_EQ(IconLibrary(icon), "ObOmbrio.dll");
    EXPECT_EQ(Text(nullptr, -3), L"My System");
    // The language library is tried first each time, for the icon and again for the text, since a
    // missing resource leads to the fallback just as a missing library does.
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"BvOmbrioRes.dll", "ObOmbrio.dll", "BvOmbrioRes.dll",
                                                       "ObOmbrio.dll"}));
    EXPECT_EQ(GetModuleHandleA("ObOmbrio.dll"), nullptr);

    // The handle still holds the icon loaded above, so the null below shows that a failed load
    // clears it.
    EXPECT_EQ(obLoadItemImage(nullptr, -9, &icon), E_FAIL);
    EXPECT_EQ(icon, nullptr);
    EXPECT_EQ(Text(nullptr, -9), L"") << "neither library has it: an empty text";
}

#ifdef _WIN32
// The Windows runner puts Ombrio's folder on the search path, where the system would find the library.
void LeaveOmbriosFolderOffTheSearchPath() {
    // Room for the longest value an environment variable can have, 32767 characters, and its
    // terminator.
    char path[32768];
    const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    const std::string ombrio = standin::ToWindowsPath(OMBRIO_FOLDER);
    std::string kept;
    std::string_view folders(path, length < sizeof path ? length : 0);
    while (!folders.empty()) {
        // With no semicolon left, find answers npos and substr takes the rest as the last folder.
        const std::string_view folder = folders.substr(0, folders.find(';'));
        if (lstrcmpiA(std::string(folder).c_str(), ombrio.c_str()) != 0)
            kept += (kept.empty() ? "" : ";") + std::string(folder);
        // Drops the folder and its semicolon. For "a;b" that is 2 characters, then 1: the last
        // folder has no semicolon after it, and the minimum keeps the count within the view.
        folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
    }
    SetEnvironmentVariableA("PATH", kept.c_str());
}
#endif

TEST_F(ResourceLoading, MissingLanguageLibraryFallsBackToTheMainLibrary) {
#ifdef _WIN32
    // Without this the German library would still be found through PATH and the fallback would not
    // be reached.
    LeaveOmbriosFolderOffTheSearchPath();
#endif
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("resource_loading_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Only the main library is copied, so the load of the German one asked for below fails.
    std::filesystem::copy_file(std::filesystem::path(OMBRIO_FOLDER) / "ObOmbrio.dll",
                               folder / "ObOmbrio.dll");
    ASSERT_TRUE(SetCurrentDirectoryA(standin::ToWindowsPath(folder.string()).c_str()));
    standin::SetUserLocale(0x0407);
    HICON icon = nullptr;
    EXPECT_EQ(obLoadItemImage(nullptr, -1, &icon), S_OK);
    EXPECT_EQ(IconLibrary(icon), "ObOmbrio.dll");
    EXPECT_EQ(Text(nullptr, -2), L"Devices and Interfaces");
    // Windows does not remove a folder that is a process's current directory, so it is left before
    // the removal.
    ASSERT_TRUE(SetCurrentDirectoryA(standin::ToWindowsPath(OMBRIO_FOLDER).c_str())) << "the folder is left";
    std::filesystem::remove_all(folder);
}

TEST_F(ResourceLoading, SharedIconsStayValidAfterTheirLibraryIsFreed) {
    HICON first = nullptr, second = nullptr;
    ASSERT_EQ(obLoadItemImage(nullptr, -1, &first), S_OK);
    // The library was loaded and freed by the call before and is loaded anew here. LR_SHARED still
    // makes both calls answer the same handle, which is why callers must not destroy it.
    ASSERT_EQ(obLoadItemImage(nullptr, -1, &second), S_OK);
    EXPECT_EQ(first, second);
    standin::IconDescription description;
    ASSERT_TRUE(standin::DescribeIcon(first, description));
    EXPECT_EQ(description.id, 1u);
    EXPECT_EQ(description.width, GetSystemMetrics(SM_CXSMICON));
#ifndef _WIN32 // the system does not tell; that both loads answer one icon shows it
    EXPECT_TRUE(description.shared);
#endif

    HICON low = nullptr;
    // The id becomes resource 0x10001, and masking with 0xFFFF leaves 1, the icon that -1 names.
    EXPECT_EQ(obLoadItemImage(nullptr, -0x10001, &low), S_OK) << "icons take the low 16 bits";
    EXPECT_EQ(low, first);
}

TEST_F(ResourceLoading, ModuleResourcesComeFromTheModuleOrThroughTheProvider) {
    HICON icon = nullptr;
    // The test for the module's own resources is id >= 0, so 0 belongs to them and not to Ombrio's
    // libraries.
    EXPECT_EQ(obLoadItemImage(nullptr, 0, &icon), S_OK) << "id 0 is the module's icon 0";
    standin::IconDescription description;
    ASSERT_TRUE(standin::DescribeIcon(icon, description));
    EXPECT_EQ(description.id, 0u);
    EXPECT_EQ(Text(nullptr, 5), L"module text");
    // The module has no string 6. The buffer is terminated before the load, so the conversion
    // gives an empty text and not a null.
    EXPECT_EQ(Text(nullptr, 6), L"");
    EXPECT_EQ(obLoadItemImage(nullptr, 101, &icon), E_FAIL);
    EXPECT_EQ(icon, nullptr);
    EXPECT_TRUE(standin::LoadAttempts().empty()) << "no library is loaded for the module's resources";

    CComObject<LoadingProvider>* provider = nullptr;
    ASSERT_EQ(CComObject<LoadingProvider>::CreateInstance(&provider), S_OK);
    provider->AddRef();
    EXPECT_EQ(obLoadItemImage(provider, 116, &icon), S_OK);
    ASSERT_TRUE(standin::DescribeIcon(icon, description));
    EXPECT_EQ(description.id, 116u);
    // The same id gave the module's own text above without a provider; with one, the provider's
    // LoadString decides.
    EXPECT_EQ(Text(provider, 5), L"from the provider");
    EXPECT_EQ(provider->imageIds, std::vector<WORD>{116});
    EXPECT_EQ(provider->stringIds, std::vector<UINT>{5});
    provider->Release();
}

// The provider's texts are loaded and converted once; each load still hands out a BSTR of its own.
TEST_F(ResourceLoading, TheProvidersTextsAreLoadedOnce) {
    CComObject<LoadingProvider>* provider = nullptr;
    ASSERT_EQ(CComObject<LoadingProvider>::CreateInstance(&provider), S_OK);
    provider->AddRef();
    BSTR first = nullptr, second = nullptr;
    obLoadItemString(provider, 7, &first);
    obLoadItemString(provider, 7, &second);
    EXPECT_STREQ(first, L"from the provider");
    EXPECT_STREQ(second, L"from the provider");
    // The provider keeps one BSTR and obLoadItemString copies it for each call. The callers can
    // therefore free theirs without harming the kept one or each other's.
    EXPECT_NE(first, second);
    EXPECT_EQ(Text(provider, 8), L"from the provider");
    // Two loads of 7 reached LoadString once, while 8 has an entry of its own.
    EXPECT_EQ(provider->stringIds, (std::vector<UINT>{7, 8}));
    SysFreeString(first);
    SysFreeString(second);
    provider->Release();
}

// A lent text of the provider is the one it keeps, loaded once and not copied; any other text is
// loaded into the holder given, as obLoadItemString loads it.
TEST_F(ResourceLoading, LentTextsAreThoseTheProviderKeepsOrLoadedIntoTheHolder) {
    CComObject<LoadingProvider>* provider = nullptr;
    ASSERT_EQ(CComObject<LoadingProvider>::CreateInstance(&provider), S_OK);
    provider->AddRef();
    std::optional<CComBSTR> holder;
    // Nothing is kept for 7 yet, so this goes past the inline lookup and loads the text; the next
    // call finds it there.
    const BSTR first = obLendItemString(provider, 7, holder);
    // A text the provider keeps is lent as it is, so the holder is not even constructed.
    EXPECT_FALSE(holder.has_value());
    // Compares the pointers: the same BSTR is lent again, not an equal copy.
    EXPECT_EQ(obLendItemString(provider, 7, holder), first);
    EXPECT_STREQ(first, L"from the provider");
    EXPECT_EQ(SysStringLen(first), 17u);
    EXPECT_EQ(provider->stringIds, std::vector<UINT>{7});
    const BSTR loaded = obLendItemString(nullptr, 5, holder);
    EXPECT_STREQ(loaded, L"module text");
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(loaded, holder->m_str) << "the holder keeps what was loaded";
    // A negative id is not kept even with a provider. Loading it replaces what the holder had,
    // which frees the text lent from it before; that pointer must not be used from here on.
    EXPECT_STREQ(obLendItemString(provider, -1, holder), Text(nullptr, -1).c_str());
    provider->Release();
}

// The provider's icons are loaded once, also one it has none of; each load answers as the first did.
TEST_F(ResourceLoading, TheProvidersIconsAreLoadedOnce) {
    CComObject<LoadingProvider>* provider = nullptr;
    ASSERT_EQ(CComObject<LoadingProvider>::CreateInstance(&provider), S_OK);
    provider->AddRef();
    // The value 1 stands for a handle that has to be overwritten with null.
    HICON first = nullptr, second = nullptr, missing = reinterpret_cast<HICON>(1);
    EXPECT_EQ(obLoadItemImage(provider, 116, &first), S_OK);
    EXPECT_EQ(obLoadItemImage(provider, 116, &second), S_OK);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    for (int load = 0; load < 2; ++load) {
        // The first round asks LoadImage and keeps its null. The second finds that null as a kept
        // entry and answers E_FAIL from it, so 9999 is noted once.
        EXPECT_EQ(obLoadItemImage(provider, 9999, &missing), E_FAIL);
        EXPECT_EQ(missing, nullptr);
    }
    EXPECT_EQ(provider->imageIds, (std::vector<WORD>{116, 9999}));
    provider->Release();
}

// The ids at both ends of a resource's 16 bits and past them: each text and icon is loaded once, and
// the provider frees the texts it kept when it ends.
TEST_F(ResourceLoading, TheProviderKeepsTheTextAndIconOfEveryIdOnce) {
    // Taken before the provider exists, so the comparison at the end covers all it allocates.
    const long liveStrings = standin::LiveBStrings();
    CComObject<LoadingProvider>* provider = nullptr;
    ASSERT_EQ(CComObject<LoadingProvider>::CreateInstance(&provider), S_OK);
    provider->AddRef();
    const LONG ids[] = {0, 0xFFFF, 0x10000, 0x7FFFFFFF};
    // The first round loads, the second has to be answered from what the provider keeps.
    for (int load = 0; load < 2; ++load) {
        for (LONG id : ids) {
            EXPECT_EQ(Text(provider, id), L"from the provider") << id;
            HICON icon = nullptr;
            // The result is left unchecked, since it is the number of loads that matters here and
            // not whether an icon exists.
            obLoadItemImage(provider, id, &icon);
        }
    }
    // Texts pass the whole id on, so 0 and 0x10000 reach LoadString as different numbers, unlike
    // the icons below.
    EXPECT_EQ(provider->stringIds, (std::vector<UINT>{0, 0xFFFF, 0x10000, 0x7FFFFFFF}));
    // The icon's id is the low word of the id, each id kept on its own.
    EXPECT_EQ(provider->imageIds, (std::vector<WORD>{0, 0xFFFF, 0, 0xFFFF}));
    provider->Release();
    // Text frees each copy it was given, so what the provider kept is all that its end still had
    // to free.
    EXPECT_EQ(standin::LiveBStrings(), liveStrings);
}

} // namespace
