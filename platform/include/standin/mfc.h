// Test interface of the MFC stand-in.
#pragma once

#include <afxwin.h>

namespace standin {

// What CWinApp::InitInstance of the base answers (TRUE unless a test says otherwise).
void SetBaseInitInstanceResult(BOOL result);
// How often AfxEnableControlContainer was called.
int ControlContainerEnables();
// How many AFX_MANAGE_STATE scopes have been entered so far.
long ModuleStateSwitches();

} // namespace standin
