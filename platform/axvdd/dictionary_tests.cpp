// The data dictionary as its users load it: by path, through its export.
#include <obscomponent.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstring>

using standin::GuidFromText;

namespace {

TEST(DataDictionary, DescribesTheSettingsComponentAtDataVersion10) {
    HMODULE library = LoadLibraryA(standin::ToWindowsPath(AXVDD_PATH).c_str());
    ASSERT_NE(library, nullptr);
    auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
    ASSERT_NE(describe, nullptr);
    unsigned char record[72];
    std::memset(record, 0xCD, sizeof record);
    describe(reinterpret_cast<OBS_COMPONENT*>(record));
    ULONG version = 0;
    std::memcpy(&version, record + 44, sizeof version);
    EXPECT_EQ(version, 10u);
    const auto* component = reinterpret_cast<const OBS_COMPONENT*>(record);
    EXPECT_EQ(component->id, GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}"));

    auto base = [&](const char* cls) {
        for (ULONG i = 0; i < component->classCount; ++i)
            if (component->classes[i].id == GuidFromText(cls))
                return component->classes[i].base;
        ADD_FAILURE() << cls << " is missing";
        return GUID_NULL;
    };
    const GUID exportable = standin::GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
    EXPECT_EQ(base("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}"), GUID_NULL)
        << "a bindable controller is no motion controller of the local system";
    for (const char* device :
         {"{92F53003-1E88-448D-9D44-257292A5E625}", "{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}",
          "{62B4BAE1-9F3B-402A-86DE-E09F6A36461F}", "{0C531F88-5985-43E8-8104-CD3256351969}",
          "{203920E5-F99F-4FD9-9C7B-27E4B313B975}", "{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}",
          "{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}", "{AF4010A2-E3BB-4C6B-989F-E49637F390B4}",
          "{DF026FA6-10D0-4EED-832C-3C8BED096ABD}", "{86EE7C90-DD91-437F-9345-CF72BC37D57D}",
          "{6992292D-8FA3-43E7-BF3B-B399CD150068}"})
        EXPECT_EQ(base(device), standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}")) << device;
    for (const char* series :
         {"{178A75BF-C7BA-488A-965D-D03F883E79B1}", "{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}",
          "{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}", "{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}",
          "{77E67DA3-3E4B-480D-8973-20A6386F5E60}"})
        EXPECT_EQ(base(series), exportable) << series;
    EXPECT_EQ(base("{23C520FA-7885-4444-8B4D-E3499133A9BF}"), GUID_NULL);
    FreeLibrary(library);
}

} // namespace
