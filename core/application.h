// The module's application object: its initialisation runs when Ombrio loads the module.
#pragma once

#include <afxwin.h>

class CAxivaneUIApp : public CWinApp {
public:
    CAxivaneUIApp();
    ~CAxivaneUIApp() override;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CAxivaneUIApp theApp;
