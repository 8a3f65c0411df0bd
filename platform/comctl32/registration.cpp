// The control window classes, registered when the library is loaded (as the system's own classes are
// always there).
#include <commctrl.h>

namespace controls {
// Ties each control class name to its window procedure and registers them all during static
// initialisation, before main in a program linked with this code. The procedures are defined
// elsewhere in the same namespace, and a new control needs both a declaration here and a row in
// the table.
LRESULT CALLBACK ButtonProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HeaderProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ProgressBarProcedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabControlProcedure(HWND, UINT, WPARAM, LPARAM);
} // namespace controls

namespace {

struct ControlClass {
    const char* name;
    WNDPROC procedure;
};
const ControlClass kClasses[] = {
    {"Button", controls::ButtonProcedure},
    {"Edit", controls::EditProcedure},
    {"Static", controls::StaticProcedure},
    {"ListBox", controls::ListBoxProcedure},
    {"ComboBox", controls::ComboBoxProcedure},
    {WC_LISTVIEWA, controls::ListViewProcedure},
    {WC_HEADERA, controls::HeaderProcedure},
    {WC_TREEVIEWA, controls::TreeViewProcedure},
    {PROGRESS_CLASSA, controls::ProgressBarProcedure},
    {WC_TABCONTROLA, controls::TabControlProcedure},
};

bool RegisterControlClasses() {
    for (const ControlClass& control : kClasses) {
        WNDCLASSA windowClass{};
        // Without CS_DBLCLKS a window gets a second plain button-down message instead of a
        // double-click.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = control.procedure;
        windowClass.lpszClassName = control.name;
        RegisterClassA(&windowClass);
    }
    return true;
}

// The returned value exists so that initialising a constant can run the registration. It must stay
// below the table it reads.
const bool registered = RegisterControlClasses();

} // namespace

// Registers nothing itself. In a static link, a call to it pulls in this object file and with it
// the initialiser above.
extern "C" void WINAPI InitCommonControls() {
    (void)registered;
}
