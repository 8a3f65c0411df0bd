#include "testing/window_test.h"

#include <standin/user32.h>

#include <vector>

namespace {

class MessageMaps : public WindowTest {};

TEST_F(MessageMaps, TheWaitCursorShowsForItsScope) {
    standin::ClearCursorLog();
    {
        CWaitCursor wait;
        CWaitCursor nested;
    }
    const std::vector<HCURSOR> cursors = standin::CursorLog();
    // Both constructors and both destructors set a cursor, at wait counts 1, 2, 1 and 0, so the
    // arrow comes only with the last.
    ASSERT_EQ(cursors.size(), 4u);
    EXPECT_EQ(cursors[1], LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(cursors[2], LoadCursorA(nullptr, IDC_WAIT)) << "the outer wait goes on";
    EXPECT_EQ(cursors[3], LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(MessageMaps, FrameworkMessageBoxesGoToTheResponder) {
    responder.MessageBoxAnswer(IDOK).MessageBoxAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox("Failed to add a virtual device.", MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(
        top.MessageBox("Error allocating resources.", "Axivane Configuration Error", MB_YESNO | MB_ICONERROR),
        IDYES);
    const std::vector<standin::Prompt> boxes = standin::Prompts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(boxes[0].caption, program_invocation_short_name)
        << "captioned with the application's name: its module's, without folder and extension";
    EXPECT_EQ(boxes[1].owner, top.m_hWnd);
    EXPECT_EQ(boxes[1].caption, "Axivane Configuration Error");
}

} // namespace
