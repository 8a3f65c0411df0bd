// The data dictionary as its users load it: by path, through its export.
#include <obscomponent.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using standin::GuidFromText;

namespace {

// The record is a raw 72-byte buffer so that the version is checked at its byte offset, 44, and
// not through a field of the header's structure. The class checks then read the same bytes as an
// OBS_COMPONENT.
TEST(DataDictionary, DescribesTheSettingsComponentAtDataVersion10) {
    HMODULE library = LoadLibraryA(standin::ToWindowsPath(AXVDD_PATH).c_str());
    ASSERT_NE(library, nullptr);
    auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
    ASSERT_NE(describe, nullptr);
    unsigned char record[72];
    // The fill keeps an unwritten field from passing as zero: a version the export never set would
    // read 0xCDCDCDCD and fail the comparison with 10.
    std::memset(record, 0xCD, sizeof record);
    describe(reinterpret_cast<OBS_COMPONENT*>(record));
    ULONG version = 0;
    std::memcpy(&version, record + 44, sizeof version);
    EXPECT_EQ(version, 10u);
    const auto* component = reinterpret_cast<const OBS_COMPONENT*>(record);
    EXPECT_EQ(component->id, GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}"));

    // Gives the direct base a class is defined with. A missing class also yields GUID_NULL, which
    // the checks for "no base" would accept, so the lambda records a failure of its own first.
    auto base = [&](const char* cls) {
        for (ULONG i = 0; i < component->classCount; ++i)
            if (component->classes[i].id == GuidFromText(cls))
                return component->classes[i].base;
        // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand
        // in a lambda that returns a GUID.
        ADD_FAILURE() << cls << " is missing";
        return GUID_NULL;
    };
    const GUID exportable = GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
    // controller_store queries motion controllers together with their derived classes and turns to
    // bindable controllers only in a second query. With a motion controller base, a mapped device
    // would already match the first one.
    EXPECT_EQ(base("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}"), GUID_NULL)
        << "a bindable controller is no motion controller of the local system";
    // Each device class must name the motion controller class as its direct base; an intermediate
    // class between the two would fail here even though the device still derived from it.
    for (const char* device :
         {"{92F53003-1E88-448D-9D44-257292A5E625}", "{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}",
          "{62B4BAE1-9F3B-402A-86DE-E09F6A36461F}", "{0C531F88-5985-43E8-8104-CD3256351969}",
          "{203920E5-F99F-4FD9-9C7B-27E4B313B975}", "{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}",
          "{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}", "{AF4010A2-E3BB-4C6B-989F-E49637F390B4}",
          "{DF026FA6-10D0-4EED-832C-3C8BED096ABD}", "{86EE7C90-DD91-437F-9345-CF72BC37D57D}",
          "{6992292D-8FA3-43E7-BF3B-B399CD150068}"})
        EXPECT_EQ(base(device), GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}")) << device;
    // The exportable settings base is what DerivesFrom in controller_store tests for, so a
    // settings class without it would be left out of a controller's settings sets.
    for (const char* series :
         {"{178A75BF-C7BA-488A-965D-D03F883E79B1}", "{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}",
          "{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}", "{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}",
          "{77E67DA3-3E4B-480D-8973-20A6386F5E60}"})
        EXPECT_EQ(base(series), exportable) << series;
    // The settings container has no base, which keeps it from being taken for a settings set of
    // its own.
    EXPECT_EQ(base("{23C520FA-7885-4444-8B4D-E3499133A9BF}"), GUID_NULL);
    // The class array is reached through a pointer the library filled in, so the unload stays
    // after the last use of base.
    FreeLibrary(library);
}

// Formats a GUID in the braced upper-case form of the literals here, so a failure message can be
// searched for in the source. The text takes 38 characters and a terminator, which fits the buffer
// of 40.
std::string Text(const GUID& id) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
                  id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

// The component as its users read it, from the staged library.
class DictionaryContents : public ::testing::Test {
protected:
    // A failed assertion here only leaves SetUp; GoogleTest then skips the test body but still
    // runs TearDown, which is why TearDown checks the handle.
    void SetUp() override {
        library = LoadLibraryA(standin::ToWindowsPath(AXVDD_PATH).c_str());
        ASSERT_NE(library, nullptr);
        auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
        ASSERT_NE(describe, nullptr);
        describe(&component);
    }
    void TearDown() override {
        if (library)
            FreeLibrary(library);
    }
    // Returns null for a class the component does not define. The pointer leads into the
    // component's own array, so it must not be kept beyond TearDown.
    const OBS_CLASS_DEFINITION* Class(const GUID& id) const {
        for (ULONG i = 0; i < component.classCount; ++i)
            if (component.classes[i].id == id)
                return &component.classes[i];
        return nullptr;
    }
    // Finds the template listing what a new object of the class comes with; null means that the
    // class has none, which Axes treats as an empty list.
    const OBS_OBJECT_TEMPLATE* Contents(const GUID& cls) const {
        for (ULONG i = 0; i < component.templateCount; ++i)
            if (component.templates[i].cls == cls)
                return &component.templates[i];
        return nullptr;
    }
    // The axis objects a new settings set of the class comes with, in list order.
    std::vector<const OBS_DEFAULT_MEMBER*> Axes(const GUID& set) const {
        // A member stands for as many objects as its count, so it is pushed that often: one member
        // with count 4 gives four equal pointers, four members with count 1 give four different
        // ones. Only the latter can carry the separate axis numbers the settings test expects.
        std::vector<const OBS_DEFAULT_MEMBER*> axes;
        if (const OBS_OBJECT_TEMPLATE* contents = Contents(set))
            for (ULONG i = 0; i < contents->memberCount; ++i)
                if (contents->members[i].attribute == 0xEEC0008B)
                    for (ULONG k = 0; k < contents->members[i].count; ++k)
                        axes.push_back(&contents->members[i]);
        return axes;
    }

    HMODULE library = nullptr;
    // Value-initialised, so the counts are zero and the lookups find nothing until SetUp has
    // filled it in.
    OBS_COMPONENT component{};
};

constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kQ61xSettings = GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
constexpr GUID kQ65xSettings = GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr GUID kLumoraSettings = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
// The one axis class expected in the default sets of Q62x, Q61x and Q65x alike.
constexpr GUID kFamily1000Axis = GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");

// The classes by which the tree's items, the pages and the settings dialogs find settings: the item
// types of the settings, of the container and of a software controller's axes and drive devices.
TEST_F(DictionaryContents, DefinesTheClassesTheItemsAndPagesLookFor) {
    for (const char* cls :
         {"{70C5D5EF-6404-4B54-BD7F-7C936712D82B}", "{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}",
          "{17536536-6DCD-4D66-A747-4AF32E916F65}", "{6B086F62-F96D-4A7B-85F3-35E13568D9D8}",
          "{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}", "{61AC4B54-18D1-4209-B686-74CEAB3A4426}",
          "{77741E9E-A40B-45AD-AA86-0056B8B00342}", "{4614DADB-3149-447C-93B3-98968A6C72DA}",
          "{3842E07E-12A9-48AB-8AA4-D91072CB6523}", "{775178D5-AF4C-4AC3-8E01-366320DC65F8}",
          "{DD56F242-C6A3-4144-908D-4C2AD07B2590}", "{FA26D0DC-1327-44C3-A77E-A34E3F24341F}",
          "{3057D1BB-8FCA-43F1-BF61-8A955FD25279}", "{16C07974-1A47-4C71-B84B-E182AEE583E9}",
          "{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}", "{3D8F52F6-3650-4C92-A163-9AED4B68A42A}",
          "{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}", "{FF35F729-F5AD-46D7-A40E-44864022514F}"}) {
        const OBS_CLASS_DEFINITION* definition = Class(GuidFromText(cls));
        // Must be fatal, since the next line dereferences the definition.
        ASSERT_NE(definition, nullptr) << cls;
        EXPECT_EQ(definition->base, GUID_NULL) << cls;
    }
    // Every axis and drive device carries the number its item reads.
    for (const char* axis :
         {"{3057D1BB-8FCA-43F1-BF61-8A955FD25279}", "{16C07974-1A47-4C71-B84B-E182AEE583E9}",
          "{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}", "{3D8F52F6-3650-4C92-A163-9AED4B68A42A}",
          "{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}", "{FF35F729-F5AD-46D7-A40E-44864022514F}"}) {
        // No null check is needed: these six classes are also in the list above, where a missing
        // one has already ended the test. Keep both lists in step when adding an axis class.
        const OBS_CLASS_DEFINITION* definition = Class(GuidFromText(axis));
        bool numbered = false;
        for (ULONG i = 0; i < definition->attributeCount; ++i)
            numbered = numbered || definition->attributes[i].attribute == 0x58C0001E;
        EXPECT_TRUE(numbered) << axis;
    }
}

// Every object a new object comes with, however deep, is of a class of the catalogue.
TEST_F(DictionaryContents, EveryDefaultObjectIsOfADefinedClass) {
    // Work list for a depth-first walk: it starts with the catalogue's templates and grows by the
    // nested contents of each member. Templates already seen are not remembered, so one reached
    // twice is checked twice, and the walk ends only as long as no template contains itself.
    std::vector<const OBS_OBJECT_TEMPLATE*> pending;
    for (ULONG i = 0; i < component.templateCount; ++i)
        pending.push_back(&component.templates[i]);
    size_t members = 0;
    while (!pending.empty()) {
        const OBS_OBJECT_TEMPLATE* contents = pending.back();
        pending.pop_back();
        for (ULONG i = 0; i < contents->memberCount; ++i) {
            const OBS_DEFAULT_MEMBER& member = contents->members[i];
            EXPECT_NE(Class(member.cls), nullptr) << Text(member.cls);
            ++members;
            if (member.contents)
                pending.push_back(member.contents);
        }
    }
    // Without this count the test would pass on a component that has no templates or only empty
    // ones.
    EXPECT_GT(members, 0u);
}

// A settings set of the new layout comes with its axis objects, numbered from 1; each axis references a
// default object of the settings class per kind of settings and containers of their settings type
// holding their own default instances (none for Gearing in Q61x).
TEST_F(DictionaryContents, NewSettingsSetsComeWithTheirAxesAndTheirSettings) {
    // One settings class with the number of axes its new sets hold, and whether each axis has the
    // gearing reference 0x20C00017.
    struct Case {
        GUID cls;
        ULONG axes;
        bool gearing;
    };
    // Maps the reference attribute on an axis to the class of the object behind it. The numbers
    // hold for axis objects: on a controller object, controller_store reads 0x20C00014 as the
    // current settings set.
    const std::map<ULONG, GUID> settingsBehind = {
        {0x20C00013, GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}")}, // axis configuration
        {0x20C00014, GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}")}, // motion I/O
        {0x20C00015, GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}")}, // trajectory
        {0x20C00016, GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}")}, // home and index
        {0x20C00017, GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}")}, // gearing
        {0x20C00018, GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}")}, // control loop
    };
    // What a container must hold: the settings type in its value 0x58C00011, the class of its
    // instances, and their count, which appears both in its value 0x58C00012 and on its member.
    struct Held {
        ULONG type;
        GUID instance;
        ULONG count;
    };
    const std::map<ULONG, Held> containers = {
        {0x20C0001A, {5, GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}"), 1}}, // digital I/O
        {0x20C0001B, {7, GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}"), 1}}, // ADC
        {0x20C0001C, {8, GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}"), 1}}, // encoder
        {0x20C0001D, {9, GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}"), 2}}, // PWM
    };
    // Default values are kept as text, so numbers are compared in decimal form. A missing value
    // gives "(none)", which no number's text can equal.
    auto value = [](const OBS_OBJECT_TEMPLATE& contents, ULONG attribute) -> std::string {
        for (ULONG i = 0; i < contents.valueCount; ++i)
            if (contents.values[i].attribute == attribute)
                return contents.values[i].text;
        return "(none)";
    };
    for (const Case& c :
         {Case{kQ62xSettings, 4, true}, Case{kQ61xSettings, 4, false}, Case{kQ65xSettings, 8, true}}) {
        const std::string set = Text(c.cls);
        const std::vector<const OBS_DEFAULT_MEMBER*> axes = Axes(c.cls);
        // Fatal because the loop below indexes the list up to the expected number of axes.
        ASSERT_EQ(axes.size(), c.axes) << set;
        for (ULONG n = 0; n < c.axes; ++n) {
            const OBS_DEFAULT_MEMBER& axis = *axes[n];
            EXPECT_EQ(axis.cls, kFamily1000Axis) << set;
            ASSERT_NE(axis.contents, nullptr);
            // The index starts at 0 and the axis numbers at 1, so the third entry, n = 2, must
            // hold "3".
            EXPECT_EQ(value(*axis.contents, 0x58C0001E), std::to_string(n + 1)) << set;
            // Looking members up by attribute makes the checks independent of their order in the
            // template. Since operator[] adds a null entry for an absent key, each lookup below
            // comes after an assertion on count.
            std::map<ULONG, const OBS_DEFAULT_MEMBER*> behind;
            for (ULONG i = 0; i < axis.contents->memberCount; ++i)
                behind[axis.contents->members[i].attribute] = &axis.contents->members[i];
            // Checked in both directions: the reference must be there for Q62x and Q65x and must
            // be absent for Q61x, so the loop below can skip it there.
            EXPECT_EQ(behind.count(0x20C00017), c.gearing ? 1u : 0u) << set;
            for (const auto& [reference, cls] : settingsBehind) {
                if (reference == 0x20C00017 && !c.gearing)
                    continue;
                ASSERT_EQ(behind.count(reference), 1u) << set << std::hex << reference;
                EXPECT_EQ(behind[reference]->cls, cls) << set << std::hex << reference;
                EXPECT_EQ(behind[reference]->contents, nullptr) << set << std::hex << reference;
            }
            // For this reference only its presence and its lack of nested contents are checked,
            // not its class.
            ASSERT_EQ(behind.count(0x20C00019), 1u) << set;
            EXPECT_EQ(behind[0x20C00019]->contents, nullptr);
            for (const auto& [reference, held] : containers) {
                ASSERT_EQ(behind.count(reference), 1u) << set << std::hex << reference;
                const OBS_DEFAULT_MEMBER& container = *behind[reference];
                EXPECT_EQ(container.cls, kSettingsContainer);
                ASSERT_NE(container.contents, nullptr);
                EXPECT_EQ(value(*container.contents, 0x58C00011), std::to_string(held.type));
                EXPECT_EQ(value(*container.contents, 0x58C00012), std::to_string(held.count));
                // Several instances are expressed by one member with a count, not by repeated
                // members: the PWM container has a single member with count 2 and the value "2" in
                // 0x58C00012.
                ASSERT_EQ(container.contents->memberCount, 1u);
                EXPECT_EQ(container.contents->members[0].attribute, 0xEEC00010u);
                EXPECT_EQ(container.contents->members[0].cls, held.instance) << std::hex << reference;
                EXPECT_EQ(container.contents->members[0].count, held.count) << std::hex << reference;
            }
        }
    }
}

// A software controller's axes are bound one by one and their class follows the driver family, so a
// new Lumora settings set holds none: its settings import fits a controller of either family.
TEST_F(DictionaryContents, NewLumoraSettingsSetsHoldNoAxes) {
    // Axes is empty both for a class without a template and for a template without axis members;
    // either meets the rule. That the class itself exists is covered by the first test.
    EXPECT_TRUE(Axes(kLumoraSettings).empty());
}

} // namespace
