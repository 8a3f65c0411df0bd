// The module's file carries its resource scripts: every dialog template, string block and icon group
// (with its pictures) that the scripts compile to is in the module under its id and language, byte for
// byte; what a few of them hold is what the scripts write; and a dialog made from each template gives
// the template's font to its controls. The same test reads the ELF module through the stand-in and the
// PE module through the system.
#include <windows.h>

#include <commctrl.h>

#include "platform/kernel32/resource_file.h"
#include "resources/operation_dialog_ids.h"

#include <standin/dialog_template.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The system's resource type numbers as plain WORDs, to compare with the ids of the compiled
// entries; the RT_ macros are pointers and would need a cast.
constexpr WORD kIcon = 3;
constexpr WORD kDialog = 5;
constexpr WORD kString = 6;
constexpr WORD kIconGroup = 14;

// A file that cannot be opened gives an empty vector and no error, so the caller has to check.
// Binary mode keeps line-end bytes from being translated.
std::vector<BYTE> FileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sets two sources side by side for each test: the entries read from the compiled scripts, which
// Compiled searches, and the loaded module, from which Carried copies. A fatal failure in SetUp
// keeps the test's body from running, so the tests can rely on both.
class ScriptResources : public testing::Test {
protected:
    void SetUp() override {
        compiled = FileBytes(COMPILED_SCRIPTS);
        auto read = standin::ReadResourceFile(compiled.data(), compiled.size());
        ASSERT_TRUE(read) << COMPILED_SCRIPTS;
        entries = std::move(*read);
        module = LoadLibraryExA(standin::ToWindowsPath(MODULE_PATH).c_str(), nullptr, 0);
        ASSERT_NE(module, nullptr) << MODULE_PATH << ": " << GetLastError();
    }
    void TearDown() override {
        // TearDown runs even after SetUp has failed, when the module may still be null.
        if (module)
            FreeLibrary(module);
    }

    // The module's resource of the type, id and language; empty when it has none.
    std::vector<BYTE> Carried(WORD type, WORD id, WORD language) const {
        // FindResourceExA takes the type before the name, the reverse of FindResourceA; both are
        // numbers here, so a swap would compile and find the wrong resource or none.
        HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), language);
        if (!found)
            return {};
        // The locked bytes belong to the module and need no release; the copy stays usable after
        // the module is freed.
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        return std::vector<BYTE>(data, data + SizeofResource(module, found));
    }

    // Gives the first match whatever its language, so the caller takes the language from the
    // entry. The pointer leads into entries, and is null when nothing matches.
    const standin::ResourceEntry* Compiled(WORD type, WORD id) const {
        for (const standin::ResourceEntry& entry : entries)
            if (entry.type.id == type && entry.name.id == id)
                return &entry;
        return nullptr;
    }

    std::vector<BYTE> compiled;
    std::vector<standin::ResourceEntry> entries;
    HMODULE module = nullptr;
};

TEST_F(ScriptResources, TheModuleCarriesEveryDialogStringBlockAndIconOfItsScripts) {
    std::set<WORD> dialogs, blocks, groups;
    for (const standin::ResourceEntry& entry : entries) {
        const WORD type = entry.type.id;
        // Pictures are skipped here because they are checked below through the groups that name
        // them.
        if (type != kDialog && type != kString && type != kIconGroup)
            continue;
        // Carried looks up by number, so a resource named by text could not be found through it.
        ASSERT_TRUE(entry.type.text.empty() && entry.name.text.empty()) << "resources are named by numbers";
        const std::vector<BYTE> expected(entry.data, entry.data + entry.size);
        // A resource the module lacks comes back empty and so differs from an expected one that
        // has bytes.
        EXPECT_EQ(Carried(type, entry.name.id, entry.language), expected)
            << "type " << type << ", id " << entry.name.id;
        (type == kDialog ? dialogs : type == kString ? blocks : groups).insert(entry.name.id);
        if (type != kIconGroup || entry.size < 6)
            continue;
        // Each picture of the group, by the id the group names it by.
        WORD count;
        // The header is three WORDs, the count being the third, at offset 4. Copying avoids
        // reading a WORD through a pointer that may not be aligned.
        std::memcpy(&count, entry.data + 4, sizeof count);
        // After the 6-byte header come entries of 14 bytes, with the picture's id in the last two.
        // A group of two pictures takes 6 + 2 * 14 = 34 bytes, and for i = 1 the id is at 6 + 14 +
        // 12 = 32. The size check stops a count larger than the data.
        for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= entry.size; ++i) {
            WORD picture;
            std::memcpy(&picture, entry.data + 6 + 14 * i + 12, sizeof picture);
            const standin::ResourceEntry* bits = Compiled(kIcon, picture);
            ASSERT_NE(bits, nullptr) << "picture " << picture;
            EXPECT_EQ(Carried(kIcon, picture, bits->language),
                      std::vector<BYTE>(bits->data, bits->data + bits->size))
                << "picture " << picture << " of icon " << entry.name.id;
        }
    }
    // What the scripts hold: the templates of the twenty-one settings pages, eight further pages, the
    // create-new wizard's two, the operations' five; the texts of every block; the icons of the devices,
    // the items and the commands.
    EXPECT_EQ(dialogs.size(), 36u);
    for (WORD id : {357, 377, 485, 102, 106, 792, 597, 798, 799, 375, 435})
        EXPECT_TRUE(dialogs.count(id)) << "template " << id;
    // Strings are stored in blocks of sixteen, numbered from 1: text 8 is in block 1, text 530 in
    // 530 / 16 + 1 = 34 and text 33127 in 2071.
    for (UINT text : {8u, 530u, 33127u})
        EXPECT_TRUE(blocks.count(static_cast<WORD>(text / 16 + 1))) << "the block of text " << text;
    // A set counts an id once, even if it comes in several languages. Adding an icon to the
    // scripts changes this total.
    EXPECT_EQ(groups.size(), 61u);
    for (WORD id : {101, 103, 349, 811})
        EXPECT_TRUE(groups.count(id)) << "icon " << id;
}

TEST_F(ScriptResources, TheChangeBoardIdTemplateIsTheOneItsScriptWrites) {
    const std::vector<BYTE> bytes =
        Carried(kDialog, IDD_CHANGE_BOARD_ID, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    const std::optional<standin::DialogTemplate> dialog =
        standin::ReadDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->extended);
    EXPECT_EQ(standin::Narrow(dialog->caption), "Change Board ID");
    EXPECT_EQ(dialog->style,
              static_cast<DWORD>(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    // These are dialog units. With a font averaging 6 by 13 pixels, the 350 by 101 pixels of
    // operation_dialogs.h become 350 * 4 / 6 = 233 and 101 * 8 / 13 = 62.
    EXPECT_EQ((std::vector<short>{dialog->cx, dialog->cy}), (std::vector<short>{233, 62}));
    EXPECT_EQ(standin::Narrow(dialog->face), "MS Shell Dlg");
    EXPECT_EQ(dialog->pointSize, 8u);
    // An extended template keeps control ids in 32 bits, so the id -1 reads 0xFFFFFFFF here and
    // not 0xFFFF.
    const struct {
        DWORD id;
        const char* className;
        const char* text;
        short x, y, cx, cy;
    } controls[] = {
        {0xFFFFFFFF, "Static",
         "Select the new board ID from the list below.  After selecting the new ID, click OK.  You will then "
         "need to reboot the computer where the controller is installed.",
         7, 6, 213, 30},
        {IDC_BOARD_ID_LIST, "ComboBox", "", 7, 42, 67, 74},
        {IDOK, "Button", "OK", 120, 42, 50, 14},
        {IDCANCEL, "Button", "Cancel", 177, 42, 50, 14},
    };
    // Fatal, because the loop indexes the items by the positions of this list.
    ASSERT_EQ(dialog->items.size(), std::size(controls));
    for (size_t i = 0; i < std::size(controls); ++i) {
        const standin::DialogItem& item = dialog->items[i];
        EXPECT_EQ(item.id, controls[i].id) << i;
        EXPECT_STRCASEEQ(standin::Narrow(item.className).c_str(), controls[i].className) << i;
        EXPECT_EQ(standin::Narrow(item.text), controls[i].text) << i;
        EXPECT_EQ((std::vector<short>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<short>{controls[i].x, controls[i].y, controls[i].cx, controls[i].cy}))
            << i;
    }
    EXPECT_EQ(dialog->items[1].style & 0xF, static_cast<DWORD>(CBS_DROPDOWNLIST)) << "the list is not sorted";
}

TEST_F(ScriptResources, StringsAndIconsAreTheScriptsTexts) {
    const std::pair<UINT, const char*> texts[] = {
        {530, "Virtual Axivane Devices"},
        {57, "Axivane Configuration Error"},
        {539,
         "Failed to add a virtual device because driver support has not been installed. Please rerun the "
         "Axivane installer and enable the \"BV Q6xx Controller Support\" feature."},
        {33127, "Control Loop Settings"},
    };
    for (auto [id, text] : texts) {
        // Zeroed so that the comparison still has a terminated string to read when the text is
        // missing, as the check before it does not stop the test.
        char buffer[512] = {};
        EXPECT_GT(LoadStringA(module, id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, text) << id;
    }
    for (int size : {16, 32}) {
        auto icon = static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(103), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP picture{};
        GetObjectA(info.hbmColor, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, size);
        // GetIconInfo makes both bitmaps for the caller, and the icon was loaded without
        // LR_SHARED, so the three handles have to be released here.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// A control that draws text with the font it is given: a static of text, and every other system control.
bool ShowsText(const standin::DialogItem& item) {
    const std::string className = standin::Narrow(item.className);
    if (className.empty() || className[0] == '{')
        return false;
    if (lstrcmpiA(className.c_str(), "Static") != 0)
        return true;
    // The type is in the low bits, below flags such as SS_SUNKEN. SS_LEFT, SS_CENTER and SS_RIGHT
    // are 0 to 2, so icons (3) and the frames and rectangles that follow are left out.
    const DWORD type = item.style & SS_TYPEMASK;
    return type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

// FALSE leaves each message to the dialog manager's own handling, so the fonts found are the ones
// it sets.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

TEST_F(ScriptResources, EveryDialogGivesTheFontOfItsTemplateToItsControls) {
    // Registers the list view and tree view classes; a dialog with a control of an unregistered
    // class is not created.
    InitCommonControls();
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    size_t made = 0;
    for (const standin::ResourceEntry& entry : entries) {
        if (entry.type.id != kDialog)
            continue;
        SCOPED_TRACE("template " + std::to_string(entry.name.id));
        const std::vector<BYTE> carried = Carried(kDialog, entry.name.id, entry.language);
        std::optional<standin::DialogTemplate> dialog =
            standin::ReadDialogTemplate(carried.data(), carried.size());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->style & DS_SETFONT) << "the template names its font";
        // The dialog on its own, without the framework's controls (an OLE control's class is a GUID).
        dialog->style = (dialog->style & ~(WS_CHILD | DS_CONTROL)) | WS_POPUP;
        std::vector<standin::DialogItem> shown;
        for (const standin::DialogItem& item : dialog->items)
            if (standin::Narrow(item.className).rfind('{', 0) != 0)
                shown.push_back(item);
        // The written template and the walk over the windows below both use this shortened list,
        // so that items and windows stay in step.
        dialog->items = shown;
        const std::vector<BYTE> bytes = standin::WriteDialogTemplate(*dialog);
        // The dialog has no owner or parent, which a WS_CHILD window could not do without; hence
        // the change of style above.
        HWND window = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                 nullptr, QuietDialog, 0);
        ASSERT_NE(window, nullptr) << GetLastError();
        const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
        LOGFONTA named{};
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(GetObjectA(font, sizeof named, &named));
        EXPECT_STRCASEEQ(named.lfFaceName, standin::Narrow(dialog->face).c_str());
        // A negative height means the character height without internal leading. Adding 36, half
        // of 72, rounds to the nearest pixel: 8 points at 96 per inch give (768 + 36) / 72 = 11,
        // so -11.
        EXPECT_EQ(named.lfHeight, -((dialog->pointSize * pixelsPerInch + 36) / 72))
            << "the point size on the screen";
        // The controls in the order of the template.
        HWND control = GetWindow(window, GW_CHILD);
        for (const standin::DialogItem& item : dialog->items) {
            ASSERT_NE(control, nullptr) << "a control of each item";
            if (ShowsText(item)) {
                EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), font)
                    << standin::Narrow(item.className) << " " << static_cast<short>(item.id) << " \""
                    << standin::Narrow(item.text) << "\"";
            }
            // Moves on for items without text too, or the later windows would be compared with the
            // wrong items.
            control = GetWindow(control, GW_HWNDNEXT);
        }
        DestroyWindow(window);
        ++made;
    }
    // Without a dialog entry the loop would check nothing and the test would pass.
    EXPECT_GT(made, 0u);
}

} // namespace
