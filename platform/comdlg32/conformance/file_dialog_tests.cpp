// The file dialogs check the size of the structure they are given before anything shows: a size that
// is no known form of OPENFILENAMEA is refused with CDERR_STRUCTSIZE, and the file buffer is left as
// it was.
#include <conformance.h>

#include <commdlg.h>

#include <cstring>

namespace {

using FileDialog = BOOL(WINAPI*)(LPOPENFILENAMEA);

TEST(FileDialogs, AStructureOfAnUnknownSizeIsRefusedBeforeTheDialogShows) {
    const struct {
        const char* dialog;
        FileDialog show;
    } dialogs[] = {{"open", GetOpenFileNameA}, {"save", GetSaveFileNameA}};
    const DWORD sizes[] = {0, 1, sizeof(OPENFILENAMEA) + 4};
    for (const auto& dialog : dialogs) {
        for (DWORD size : sizes) {
            char file[MAX_PATH] = "start.xml";
            OPENFILENAMEA ofn{};
            ofn.lStructSize = size;
            ofn.lpstrFile = file;
            ofn.nMaxFile = sizeof file;
            EXPECT_FALSE(dialog.show(&ofn)) << dialog.dialog << " with size " << size;
            EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE))
                << dialog.dialog << " with size " << size;
            EXPECT_STREQ(file, "start.xml") << dialog.dialog << " with size " << size;
        }
    }
}

} // namespace
