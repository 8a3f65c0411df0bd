// The list view in report view: its columns and texts under its header.
#include <conformance.h>

#include "testing/list_view_fixture.h"

namespace {

using namespace list_view_testing;

TEST_F(ListView, KeepsColumnsAndTextsUnderItsHeader) {
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Text(0, 0), "BV-R810");
    EXPECT_EQ(Text(1, 1), "2a");
    EXPECT_EQ(Text(1, 2), "");
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), 96);
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 3) << "the columns stay";
}

} // namespace
