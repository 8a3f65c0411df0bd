// The dialogs of the device operations: the error dialog, the progress displays and the dialogs that
// change a device's current settings set or a board's resources. The error, change-settings and
// change-resource dialogs are built from the library's own templates, under its own module state; the
// progress displays from the calling module's templates 375 and 435.
#include <AxivaneConfig.h>
#include <Quellant32.h>

#include "control_text.h"
#include "dialog_record.h"
#include "dialog_store.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace axivaneconfig {

namespace {

// A modal dialog of the library's own template.
template <class Interface> class OwnDialog : public Interface {
public:
    OwnDialog(const char* className, UINT templateId, CWnd* parent) : m_className(className) {
        this->m_nIDTemplate = templateId;
        this->m_pParentWnd = parent;
    }
    INT_PTR DoModal() override {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        const INT_PTR result = CDialog::DoModal();
        Record("DoModal", std::to_string(result));
        return result;
    }

protected:
    void Record(const char* operation, const std::string& arguments = {}) {
        RecordCall(m_className, this->m_hWnd, operation, arguments);
    }

private:
    const char* m_className;
};

class ErrorDialog : public OwnDialog<CErrorDlg> {
public:
    explicit ErrorDialog(CWnd* parent) : OwnDialog("CErrorDlg", standin::config::kErrorDialog, parent) {}
    // The text ends at its terminator or at the end of its buffer, whichever comes first.
    void SetErrorMessageText(LPCSTR text, ULONG length) override {
        m_text = text ? std::string(text, strnlen(text, length)) : std::string();
        Record("SetErrorMessageText", m_text);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetControlText(m_hWnd, standin::config::kErrorText, m_text);
        return TRUE;
    }

private:
    std::string m_text;
};

class ChangeSettingsDialog : public OwnDialog<CChangeSettings> {
public:
    explicit ChangeSettingsDialog(CWnd* parent)
        : OwnDialog("CChangeSettings", standin::config::kChangeSettingsDialog, parent) {}
    void SetBoardID(ULONG boardId) override {
        Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(standin::config::kSettingsList, this);
        m_sets = ListSettings(m_board);
        for (const std::string& name : m_sets.names)
            m_list.AddString(name.c_str());
        m_list.SetCurSel(m_sets.current);
        return TRUE;
    }
    // A set other than the current one becomes the device's current settings set: the set of the row
    // chosen, as listed. A choice the store does not keep is refused with a message, and the dialog ends
    // as cancelled.
    void OnOK() override {
        const int chosen = m_list.GetCurSel();
        if (chosen >= 0 && chosen != m_sets.current && static_cast<size_t>(chosen) < m_sets.sets.size() &&
            !ChooseCurrentSettings(m_board, m_sets.sets[static_cast<size_t>(chosen)])) {
            ::MessageBoxA(m_hWnd,
                          "The current settings are not changed: the configuration could not be written.",
                          "Axivane Configuration", MB_OK | MB_ICONERROR);
            EndDialog(IDCANCEL);
            return;
        }
        CDialog::OnOK();
    }

private:
    ULONG m_board = 0;
    SettingsList m_sets;
    CListBox m_list;
};

std::string Hex(ULONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

class ChangeResourceDialog : public OwnDialog<CChangeResource> {
public:
    explicit ChangeResourceDialog(CWnd* parent)
        : OwnDialog("CChangeResource", standin::config::kChangeResourceDialog, parent) {}
    void SetBoardID(BYTE boardId) override { Record("SetBoardID", std::to_string(boardId)); }
    void SetResources(ULONG ioBase, ULONG interrupt) override {
        Record("SetResources", Hex(ioBase) + " " + std::to_string(interrupt));
        m_ioBase = ioBase;
        m_interrupt = interrupt;
    }
    void SetSelection(USHORT row) override { Record("SetSelection", std::to_string(row)); }
    void GetResources(ULONG* ioBase, ULONG* interrupt) override {
        if (ioBase)
            *ioBase = m_ioBase;
        if (interrupt)
            *interrupt = m_interrupt;
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetControlText(m_hWnd, standin::config::kIoBaseEdit, Hex(m_ioBase));
        SetControlText(m_hWnd, standin::config::kInterruptEdit, std::to_string(m_interrupt));
        return TRUE;
    }
    // The values typed in, where they are numbers.
    // Both values or neither: a box that holds no number of 32 bits is refused with a message, and the
    // dialog ends as cancelled.
    void OnOK() override {
        ULONG ioBase = 0, interrupt = 0;
        for (const auto& [control, value] : {std::pair{standin::config::kIoBaseEdit, &ioBase},
                                             std::pair{standin::config::kInterruptEdit, &interrupt}})
            if (!Read(control, *value)) {
                ::MessageBoxA(m_hWnd,
                              ("The value of box " + std::to_string(control) +
                               " is not kept: it is no number from 0 to 4294967295.")
                                  .c_str(),
                              "Axivane Configuration", MB_OK | MB_ICONERROR);
                EndDialog(IDCANCEL);
                return;
            }
        m_ioBase = ioBase;
        m_interrupt = interrupt;
        CDialog::OnOK();
    }

private:
    // The box's number, decimal or 0x hexadecimal; false for any other text.
    bool Read(int control, ULONG& value) const {
        const std::string text = ControlText(m_hWnd, control);
        if (text.empty() || text[0] == '-' || text[0] == '+' ||
            std::isspace(static_cast<unsigned char>(text[0])))
            return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long number = std::strtoull(text.c_str(), &end, 0);
        if (*end || errno || number > 0xFFFFFFFFull)
            return false;
        value = static_cast<ULONG>(number);
        return true;
    }

    ULONG m_ioBase = 0;
    ULONG m_interrupt = 0;
};

// A progress display in a template of the calling module.
template <class Interface> class ProgressWindow : public Interface {
public:
    BOOL Create(UINT templateId, CWnd* parent) override {
        const BOOL created = CDialog::Create(templateId, parent);
        Record("Create", std::to_string(templateId));
        return created;
    }

protected:
    explicit ProgressWindow(const char* className) : m_className(className) {}
    void Record(const char* operation, const std::string& arguments = {}) {
        RecordCall(m_className, this->m_hWnd, operation, arguments);
    }
    void Say(const std::string& text) { SetControlText(this->m_hWnd, IDC_AXV_PROGRESS_TEXT, text); }

private:
    const char* m_className;
};

class ProgressDialog : public ProgressWindow<CProgressDialog>, public ProgressSource {
public:
    explicit ProgressDialog(UINT textId) : ProgressWindow("CProgressDialog"), m_textId(textId) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        char text[256] = {};
        ::LoadStringA(AfxGetResourceHandle(), m_textId, text, sizeof text);
        Say(text);
        return TRUE;
    }
    void SetRange(int lower, int upper, int step) override {
        Record("SetRange", std::to_string(lower) + " " + std::to_string(upper) + " " + std::to_string(step));
        m_progress = {lower, upper, step, lower};
    }
    // Wraps round to the start past the end, as a progress bar does.
    void StepIt() override {
        Record("StepIt");
        m_progress.position += m_progress.step;
        if (m_progress.position > m_progress.upper)
            m_progress.position = m_progress.lower + (m_progress.position - m_progress.upper);
    }
    HWND Window() const override { return m_hWnd; }
    standin::config::Progress Progress() const override { return m_progress; }

private:
    UINT m_textId;
    standin::config::Progress m_progress{0, 100, 10, 0};
};

// Initializes a controller with its current settings set, then closes and deletes itself.
class InitializeProgressWindow : public ProgressWindow<InitializeProgress> {
public:
    InitializeProgressWindow() : ProgressWindow("InitializeProgress") {}
    LONG InitializeController(BYTE board) override {
        const std::string settings = CurrentSettingsName(board);
        Say("Initializing the controller with \"" + settings + "\" ...");
        const LONG status = quel_initialize_controller(board, settings.c_str());
        Record("InitializeController", std::to_string(board) + " " + std::to_string(status));
        DestroyWindow();
        return status;
    }
    void PostNcDestroy() override { delete this; }
};

} // namespace

} // namespace axivaneconfig

using namespace axivaneconfig;

extern "C" CErrorDlg* WINAPI CErrorDlg_New(CWnd* parent) {
    return new ErrorDialog(parent);
}
extern "C" CProgressDialog* WINAPI CProgressDialog_New(UINT textId, CWnd*) {
    return new ProgressDialog(textId);
}
extern "C" InitializeProgress* WINAPI InitializeProgress_New(CWnd*) {
    return new InitializeProgressWindow();
}
extern "C" CChangeSettings* WINAPI CChangeSettings_New(CWnd* parent) {
    return new ChangeSettingsDialog(parent);
}
extern "C" CChangeResource* WINAPI CChangeResource_New(CWnd* parent) {
    return new ChangeResourceDialog(parent);
}
