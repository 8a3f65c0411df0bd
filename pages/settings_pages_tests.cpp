#include "pages/settings_page_table.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"

#include <algorithm>

namespace {

using namespace page_fixture;

// The store class whose settings object a page's item is bound to: the page's first own class that
// the fixture stores below the settings set.
GUID ItemClassOf(const SettingsPageRow& row) {
    for (const GUID& cls : row.ownClasses)
        if (std::find(std::begin(kSettingsClasses), std::end(kSettingsClasses), cls) !=
            std::end(kSettingsClasses))
            return cls;
    return GUID_NULL;
}

std::string SetterOperation(NumberSetter setter) {
    switch (setter) {
    case NumberSetter::IndexNumber:
        return "SetIndexNumber";
    case NumberSetter::ResourceNumber:
        return "SetResourceNumber";
    case NumberSetter::AxisNumber:
        return "SetAxisNumber";
    case NumberSetter::NoSetter:
        break;
    }
    return {};
}

class SettingsPageTest : public PageFixture {
protected:
    // The page of the row for an item of axis 1 with the settings number.
    HWND ShowPage(const SettingsPageRow& row, ULONG settingsNumber, CTestSettingsItem** made = nullptr) {
        CTestSettingsItem* item = NewItem(SettingsObject(ItemClassOf(row), 1), 1, settingsNumber);
        if (made)
            *made = item;
        return Show(NewView(row.pageClass, item));
    }
    // What the page hands its dialog when it is created, for an item of axis 1.
    static std::vector<std::string> CreationOperations(const SettingsPageRow& row, ULONG settingsNumber) {
        std::vector<std::string> expected = {"SetBoardID(2)"};
        if (row.axisNumberAtCreation)
            expected.push_back("SetAxisNumber(1)");
        const ULONG number = row.axisNumberAtCreation ? settingsNumber : 1;
        if (row.setter != NumberSetter::NoSetter) {
            expected.push_back(SetterOperation(row.setter) + "(" + std::to_string(number) + ")");
            if (number == 0)
                expected.push_back("SetSettingsName(Axis 1)");
        }
        if (row.setter != NumberSetter::NoSetter && number != 0)
            expected.push_back("SetDisplayedName()");
        expected.push_back("SetCallbackFunction()");
        return expected;
    }
};

TEST_F(SettingsPageTest, EachPageCreatesItsDialogFromItsTemplateWithTheItemsNumbers) {
    for (const SettingsPageRow& row : SettingsPages())
        for (ULONG settingsNumber : {0u, 3u}) {
            SCOPED_TRACE(std::string(row.pageClass) + " with number " + std::to_string(settingsNumber));
            standin::config::ClearDialogCalls();
            HWND page = ShowPage(row, settingsNumber);
            ASSERT_TRUE(IsWindow(page));
            EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_CHILD | WS_BORDER), WS_CHILD);
            EXPECT_NE(Control(page, IDC_AXV_SETTINGS_NAME), nullptr);
            std::vector<std::string> operations = DialogOperations(row.dialogClass);
            EXPECT_EQ(operations, CreationOperations(row, settingsNumber));
            DestroyWindow(page);
        }
}

} // namespace
