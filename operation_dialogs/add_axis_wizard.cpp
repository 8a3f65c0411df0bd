#include <afxdlgs.h>

#include "operation_dialogs/add_axis_wizard.h"

CAddAxisWizard::CAddAxisWizard(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pageOne(*this), m_pageTwo(*this) {
    AddPage(&m_pageOne);
    AddPage(&m_pageTwo);
    SetWizardMode();
}
