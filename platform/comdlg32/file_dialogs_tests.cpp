// The file dialogs show what the system's show: their caption, and the folder and the name they start
// with.
#include <commdlg.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ShownCase {
    const char* what;
    standin::PromptKind kind;
    const char* title;     // the caller's, or null
    const char* initial;   // the caller's initial folder, or null
    const char* file;      // the file name the dialog starts with
    const char* caption;   // shown
    const char* directory; // shown
    const char* name;      // shown
};

// An empty caption counts as none, so the third row expects "Save As". In the last row the
// backslash is at index 2 after "C:", so the folder keeps it and is "C:\" rather than "C:".
constexpr ShownCase kShownCases[] = {
    {"a caption of the caller's", standin::PromptKind::SaveFile, "Export Settings to ...", "C:\\Work",
     "Default.xml", "Export Settings to ...", "C:\\Work", "Default.xml"},
    {"the open dialog's own caption", standin::PromptKind::OpenFile, nullptr, "C:\\Work", "", "Open",
     "C:\\Work", ""},
    {"the save dialog's own caption", standin::PromptKind::SaveFile, "", nullptr, "a.xml", "Save As", "",
     "a.xml"},
    {"a file name's folder", standin::PromptKind::OpenFile, nullptr, nullptr,
     "C:\\Bin\\Firmware\\family-3000.qfw", "Open", "C:\\Bin\\Firmware", "family-3000.qfw"},
    {"a file name's folder before the initial one", standin::PromptKind::OpenFile, nullptr, "C:\\Work",
     "C:\\Bin\\image.qfw", "Open", "C:\\Bin", "image.qfw"},
    {"a folder written with slashes", standin::PromptKind::OpenFile, nullptr, nullptr, "C:/Bin/image.qfw",
     "Open", "C:/Bin", "image.qfw"},
    {"a drive's root", standin::PromptKind::OpenFile, nullptr, nullptr, "C:\\image.qfw", "Open", "C:\\",
     "image.qfw"},
};

// Each row opens the dialog once, records the prompt it hands to the responder and cancels it. The
// checks then compare that prompt with the row.
TEST(FileDialogs, ShowTheirCaptionFolderAndNameAsTheSystemDoes) {
    for (const ShownCase& c : kShownCases) {
        SCOPED_TRACE(c.what);
        standin::ScriptedResponder responder;
        standin::Prompt shown{};
        // The prompt is copied out through the reference, so it can be checked after the dialog
        // call has returned.
        standin::ScriptAction(c.kind, [&shown](const standin::Prompt& prompt) {
            shown = prompt;
            // Cancelling ends the dialog's loop at the first prompt, and the call returns FALSE
            // before it writes to the file buffer.
            return standin::Answer{IDCANCEL, {}};
        });
        // The dialog takes the name through a writable buffer, so the row's constant text is
        // copied into one.
        char file[MAX_PATH] = {};
        std::strcpy(file, c.file);
        OPENFILENAMEA ofn{};
        // With another size the call is refused before it prompts, and `shown` would stay empty.
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrTitle = c.title;
        ofn.lpstrInitialDir = c.initial;
        const BOOL chosen =
            c.kind == standin::PromptKind::SaveFile ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
        EXPECT_FALSE(chosen);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.directory, c.directory);
        // The prompt's path is the name alone, as its folder has been moved to `directory`.
        EXPECT_EQ(shown.path, c.name);
        EXPECT_STREQ(file, c.file) << "a cancelled dialog leaves the caller's file name";
    }
}

} // namespace
