// The part of MFC linked into each module: the module's own state and its DLL entry.
#include <afxwin.h>

namespace {
AFX_MODULE_STATE staticModuleState;
}

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    return &staticModuleState;
}

// The DLL entry of the module: runs the application object's InitInstance at load; a false result
// refuses the load. The stand-in's loader finds it by name, so it stays visible in a module built
// hidden; on Windows the module's start-up code calls it, and it is no export.
#ifdef _WIN32
#define BV_DLL_ENTRY
#else
#define BV_DLL_ENTRY DECLSPEC_EXPORT
#endif
extern "C" BV_DLL_ENTRY BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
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
