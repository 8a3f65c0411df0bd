// The download dialog's template 102 as the Firmware page's module carries it, for the programs that
// host the dialog themselves (the dialog's tests and the firmware image's fuzz target). Included
// once per program: it defines the program's dialog table.
#pragma once

#include <QuelDown.h>

#include <commctrl.h>
#include <standin/dialog_resources.h>

namespace queldown_testing {

inline const standin::DialogControl kControls[] = {
    {IDC_QUELDOWN_BOARDS, "SysTreeView32", "", WS_VISIBLE, 0, {0, 0, 180, 300}},
    {IDC_QUELDOWN_COMPONENTS, "SysListView32", "", WS_VISIBLE | 0x0001, 0, {190, 0, 560, 300}},
};
inline const standin::DialogTemplate kDialogs[] = {
    {102, "", DS_CONTROL | WS_CHILD | WS_VISIBLE, 0, {564, 352}, BV_DIALOG_CONTROLS(kControls)},
};

} // namespace queldown_testing

BV_DIALOG_TABLE_WITHOUT_PAGES(queldown_testing::kDialogs);
