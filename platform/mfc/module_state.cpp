// The part of MFC linked into each module: the module's own state and its DLL entry.
#include <afxwin.h>

namespace {
AFX_MODULE_STATE staticModuleState;
}

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    return &staticModuleState;
}

// The DLL entry of the module: runs the application object's InitInstance at load; a false result
// refuses the load. The loader finds it by name, so it stays visible in a module built hidden.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    CWinApp* app = staticModuleState.m_pCurrentWinApp;
    if (dwReason == DLL_PROCESS_ATTACH) {
        staticModuleState.m_hCurrentInstanceHandle = hInstance;
        staticModuleState.m_hCurrentResourceHandle = hInstance;
        if (app) {
            app->m_hInstance = hInstance;
            AFX_MANAGE_STATE(&staticModuleState);
            return app->InitInstance();
        }
    } else if (dwReason == DLL_PROCESS_DETACH && app) {
        AFX_MANAGE_STATE(&staticModuleState);
        app->ExitInstance();
    }
    return TRUE;
}
