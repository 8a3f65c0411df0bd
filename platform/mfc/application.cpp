// The application object, the module state and the DLL entry of an MFC module.
#include <standin/mfc.h>

#include <atomic>

namespace {
AFX_MODULE_STATE staticModuleState;
thread_local AFX_MODULE_STATE* currentModuleState = nullptr;
BOOL baseInitInstanceResult = TRUE;
std::atomic<int> controlContainerEnables{0};
std::atomic<long> moduleStateSwitches{0};
} // namespace

namespace standin {
void SetBaseInitInstanceResult(BOOL result) { baseInitInstanceResult = result; }
int ControlContainerEnables() { return controlContainerEnables; }
long ModuleStateSwitches() { return moduleStateSwitches; }
} // namespace standin

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CWinApp::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
    staticModuleState.m_pCurrentWinApp = this;
    staticModuleState.m_lpszCurrentAppName = lpszAppName;
}

CWinApp::~CWinApp() {
    if (staticModuleState.m_pCurrentWinApp == this)
        staticModuleState.m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() { return baseInitInstanceResult; }

AFX_MODULE_STATE* AfxGetStaticModuleState() { return &staticModuleState; }
AFX_MODULE_STATE* AfxGetModuleState() { return currentModuleState ? currentModuleState : &staticModuleState; }
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE hInstResource) { AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource; }
void AfxEnableControlContainer() { ++controlContainerEnables; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState) : m_pPrevModuleState(currentModuleState) {
    currentModuleState = pModuleState;
    ++moduleStateSwitches;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { currentModuleState = m_pPrevModuleState; }

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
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
