// The shared part of MFC: the thread's current module state, the application base and the
// control container.
#include <standin/mfc.h>
#include <standin/program_thread_local.h>

#include <atomic>

namespace {
// Switched twice for each call into a module that manages its state.
STANDIN_PROGRAM_THREAD_LOCAL AFX_MODULE_STATE* currentModuleState = nullptr;
std::atomic<BOOL> baseInitInstanceResult{TRUE};
std::atomic<int> controlContainerEnables{0};
std::atomic<long> moduleStateSwitches{0};
} // namespace

namespace standin {
void SetBaseInitInstanceResult(BOOL result) {
    baseInitInstanceResult = result;
}
int ControlContainerEnables() {
    return controlContainerEnables;
}
long ModuleStateSwitches() {
    return moduleStateSwitches;
}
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

CWinApp::~CWinApp() = default;

BOOL CWinApp::InitInstance() {
    return baseInitInstanceResult;
}

// Outside any AFX_MANAGE_STATE scope the calling module's own state is current.
AFX_MODULE_STATE* AfxGetModuleState() {
    return currentModuleState;
}
CWinApp* AfxGetApp() {
    return AfxGetModuleState() ? AfxGetModuleState()->m_pCurrentWinApp : nullptr;
}
HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState() ? AfxGetModuleState()->m_hCurrentInstanceHandle : nullptr;
}
HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState() ? AfxGetModuleState()->m_hCurrentResourceHandle : nullptr;
}
void AfxSetResourceHandle(HINSTANCE hInstResource) {
    if (AfxGetModuleState())
        AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}
void AfxEnableControlContainer() {
    ++controlContainerEnables;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pModuleState)
    : m_pPrevModuleState(currentModuleState) {
    currentModuleState = pModuleState;
    ++moduleStateSwitches;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    currentModuleState = m_pPrevModuleState;
}
