// The data dictionary as its users load it: by path, through its export.
#include <obscomponent.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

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
    const GUID exportable = GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
    EXPECT_EQ(base("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}"), GUID_NULL)
        << "a bindable controller is no motion controller of the local system";
    for (const char* device :
         {"{92F53003-1E88-448D-9D44-257292A5E625}", "{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}",
          "{62B4BAE1-9F3B-402A-86DE-E09F6A36461F}", "{0C531F88-5985-43E8-8104-CD3256351969}",
          "{203920E5-F99F-4FD9-9C7B-27E4B313B975}", "{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}",
          "{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}", "{AF4010A2-E3BB-4C6B-989F-E49637F390B4}",
          "{DF026FA6-10D0-4EED-832C-3C8BED096ABD}", "{86EE7C90-DD91-437F-9345-CF72BC37D57D}",
          "{6992292D-8FA3-43E7-BF3B-B399CD150068}"})
        EXPECT_EQ(base(device), GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}")) << device;
    for (const char* series :
         {"{178A75BF-C7BA-488A-965D-D03F883E79B1}", "{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}",
          "{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}", "{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}",
          "{77E67DA3-3E4B-480D-8973-20A6386F5E60}"})
        EXPECT_EQ(base(series), exportable) << series;
    EXPECT_EQ(base("{23C520FA-7885-4444-8B4D-E3499133A9BF}"), GUID_NULL);
    FreeLibrary(library);
}

// A settings set of the new layout comes with its axis objects; each axis references a default object
// per kind of settings and containers holding their own default instances (none for Gearing in Q61x).
TEST(DataDictionary, NewSettingsSetsComeWithTheirAxesAndTheirSettings) {
    HMODULE library = LoadLibraryA(standin::ToWindowsPath(AXVDD_PATH).c_str());
    ASSERT_NE(library, nullptr);
    auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
    OBS_COMPONENT component{};
    describe(&component);
    auto axes = [&](const char* cls) -> const OBS_DEFAULT_MEMBER* {
        for (ULONG i = 0; i < component.templateCount; ++i)
            if (component.templates[i].cls == standin::GuidFromText(cls) &&
                component.templates[i].memberCount == 1)
                return component.templates[i].members;
        return nullptr;
    };
    struct Case {
        const char* cls;
        ULONG axes;
        bool gearing;
    };
    for (const Case& c : {Case{"{178A75BF-C7BA-488A-965D-D03F883E79B1}", 4, true},
                          Case{"{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}", 4, false},
                          Case{"{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}", 8, true}}) {
        const OBS_DEFAULT_MEMBER* list = axes(c.cls);
        ASSERT_NE(list, nullptr) << c.cls;
        EXPECT_EQ(list->attribute, 0xEEC0008Bu);
        EXPECT_EQ(list->count, c.axes);
        ASSERT_NE(list->contents, nullptr);
        std::map<ULONG, ULONG> instancesBehind; // reference: default instances of its container, or 0
        for (ULONG i = 0; i < list->contents->memberCount; ++i) {
            const OBS_DEFAULT_MEMBER& member = list->contents->members[i];
            instancesBehind[member.attribute] = member.contents ? member.contents->members[0].count : 0;
        }
        EXPECT_EQ(instancesBehind.count(0x20C00017), c.gearing ? 1u : 0u) << c.cls;
        EXPECT_EQ(instancesBehind[0x20C00013], 0u);
        for (ULONG container : {0x20C0001A, 0x20C0001B, 0x20C0001C})
            EXPECT_EQ(instancesBehind[container], 1u);
        EXPECT_EQ(instancesBehind[0x20C0001D], 2u);
    }
    FreeLibrary(library);
}

} // namespace
