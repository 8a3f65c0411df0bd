#include <afxdlgs.h>

#include "operation_dialogs/add_axis_wizard.h"

namespace {

// A wizard shows its pages' titles; the sheet's own caption is never shown.
constexpr char kUnshownCaption[] = "This is ignored";

} // namespace

CAddAxisWizard::CAddAxisWizard()
    : CPropertySheet(kUnshownCaption, nullptr, 0), m_pageOne(*this), m_pageTwo(*this) {
    AddPage(&m_pageOne);
    AddPage(&m_pageTwo);
    SetWizardMode();
}
