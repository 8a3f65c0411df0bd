// Fixture of the store's tests: the staged data dictionary, and the local configuration.
#pragma once

#include <atlbase.h>
#include <standin/com.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <string>

// The entry points of obs.dll and obsutils.dll, which the tests link.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);
extern "C" HRESULT WINAPI obsSetAttributeValueFromString(IobsObject* object, ULONG attribute, LPCSTR text);
extern "C" void WINAPI obsFree(void* block);

namespace store_test {

namespace store = standin::store;

// These ids are parsed from their text at compile time, and being inline they are one object each
// for all the test files that include this header.
inline constexpr GUID kMotionController = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
inline constexpr GUID kBindableController = standin::GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
inline constexpr GUID kSettingsContainer = standin::GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
inline constexpr GUID kExportableSettings = standin::GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
inline constexpr GUID kQ62xSettings = standin::GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
inline constexpr GUID kQ65xSettings = standin::GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
inline constexpr GUID kDataVersion = standin::GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}");

// The high byte of an attribute id selects its value type: 0xB8 is a text, 0x58 an unsigned number
// and 0xEE a list of references. An id with another high byte would be read and written as another
// type.
inline constexpr ULONG kName = 0xB8C0000B;
inline constexpr ULONG kContains = 0xEEC0000C;
inline constexpr ULONG kUsedBy = 0xEEC001A4;
inline constexpr ULONG kBoardId = 0x58C00015;
inline constexpr ULONG kCurrentSettings = 0x20C00014;

class StoreTest : public ::testing::Test {
protected:
    // The dictionary path is set before the first configuration is opened. A null system name
    // opens the system that the other test functions call "local".
    void SetUp() override {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        ASSERT_EQ(obsGetConfiguration(nullptr, 0, &local), S_OK);
    }

    // Without a configuration the fixture's own is asked. A failed lookup is recorded as a test
    // failure and gives a null pointer, and the test runs on.
    CComPtr<IobsObject> Object(const GUID& id, IobsConfiguration* configuration = nullptr) {
        CComPtr<IobsObject> object;
        EXPECT_EQ((configuration ? configuration : local.p)->GetObject(id, &object), S_OK);
        return object;
    }

    static std::wstring Text(IobsObject* object, ULONG attribute) {
        LPWSTR text = nullptr;
        if (FAILED(object->GetString(attribute, &text)))
            return L"<none>";
        std::wstring copy = text;
        CoTaskMemFree(text);
        return copy;
    }

    // The description of the thread's pending error object, taking it.
    static std::wstring ErrorDescription() {
        CComPtr<IErrorInfo> error;
        // With no error object pending the answer is S_FALSE, which is a success code, so the
        // comparison has to be with S_OK and not a FAILED test.
        if (GetErrorInfo(0, &error) != S_OK)
            return {};
        CComBSTR description;
        error->GetDescription(&description);
        // A null BSTR is a valid empty text, but a std::wstring must not be built from a null
        // pointer.
        return description ? std::wstring(description) : std::wstring();
    }

    CComPtr<IobsConfiguration> local;
};

} // namespace store_test
