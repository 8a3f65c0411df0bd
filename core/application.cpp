/*
 * Prepares the module when MFC starts it: the ATL module gets its instance, the delay-load search
 * gets the module's folder, and the handles that other code reads through obModuleHandles() are
 * recorded last.
 */
#include "core/application.h"

#include "core/module_paths.h"
#include "delay_load/library_search.h"
#include "framework/module_handles.h"

#include <atlbase.h>

CComModule _Module;
CAxivaneUIApp theApp;

namespace {
// The module registers no COM class.
BEGIN_OBJECT_MAP(ObjectMap)
END_OBJECT_MAP()
} // namespace

BEGIN_MESSAGE_MAP(CAxivaneUIApp, CWinApp)
END_MESSAGE_MAP()

CAxivaneUIApp::CAxivaneUIApp() : CWinApp(nullptr) {}

CAxivaneUIApp::~CAxivaneUIApp() = default;

BOOL CAxivaneUIApp::InitInstance() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    BOOL result = CWinApp::InitInstance();
    _Module.Init(ObjectMap, AfxGetStaticModuleState()->m_hCurrentInstanceHandle);
    // Reads the instance back from _Module, so _Module.Init has to come first.
    SetDelayLoadDirectoryFromModule(_Module.GetModuleInstance());
    std::string ownFolder = GetOwnModuleDirectory();
    if (!ownFolder.empty())
        AddDelayLoadSearchDirectory(ownFolder);
    AfxEnableControlContainer();
    // When the base initialisation fails, the recorded handles keep their earlier values, although
    // the search folders above are set already.
    if (result) {
        ObModuleHandles& handles = obModuleHandles();
        handles.instance = AfxGetStaticModuleState()->m_hCurrentInstanceHandle;
        handles.resourceInstance = AfxGetStaticModuleState()->m_hCurrentResourceHandle;
        handles.hostValue = 0;
        handles.applicationValue = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(m_hInstance));
    }
    return result;
}
