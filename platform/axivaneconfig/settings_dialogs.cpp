// The settings dialogs: windows built from a template of the calling module, that keep the board ID,
// axis and settings number they are given, show the settings name (or a name they compose), attach
// the template's name edit box and separator lines, and write the store on apply.
#include <AxivaneConfig.h>

#include "dialog_record.h"
#include "dialog_store.h"

#include <standin/driver.h>

#include <algorithm>

namespace axivaneconfig {

namespace {

// The first layer of every settings dialog: the common operations.
template <class Interface> class SettingsDialog : public Interface, public CallbackSource {
public:
    SettingsDialog(const char* className, const char* caption) : m_className(className), m_caption(caption) {}

    void SetBoardID(ULONG boardId) override {
        Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
    }
    void SetAxisNumber(ULONG axis) override {
        Record("SetAxisNumber", std::to_string(axis));
        m_axis = axis;
    }
    void SetSettingsName(LPCSTR name) override {
        m_name = name ? name : "";
        Record("SetSettingsName", m_name);
        m_displayed = false;
        ShowName();
    }
    void SetDisplayedName() override {
        Record("SetDisplayedName");
        m_displayed = true;
        ShowName();
    }
    void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) override {
        Record("SetCallbackFunction");
        m_callback = callback;
        m_context = context;
    }
    void Refresh() override { Record("Refresh"); }
    void ResetToDefaults() override { Record("ResetToDefaults"); }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(IDC_AXV_SETTINGS_NAME, this->m_editSettingsName);
        AttachControl(IDC_AXV_LINE_1, this->m_line1);
        AttachControl(IDC_AXV_LINE_2, this->m_line2);
        AttachControl(IDC_AXV_LINE_3, this->m_line3);
        ShowName();
        return TRUE;
    }

    HWND Window() const override { return this->m_hWnd; }
    std::optional<int> Raise(int argument, int code) override {
        if (!m_callback)
            return std::nullopt;
        return m_callback(argument, code, m_context);
    }

protected:
    void Record(const char* operation, const std::string& arguments = {}) {
        RecordCall(m_className, this->m_hWnd, operation, arguments);
    }
    // Commits the settings of the dialog's board.
    void Apply(const std::string& arguments) {
        Record("OnApplyChanges", arguments);
        CommitSettings(m_board);
    }
    // The number of the settings, 0 for a named settings object.
    void SetNumber(const char* operation, ULONG number) {
        Record(operation, std::to_string(number));
        m_number = number;
        ShowName();
    }
    ULONG Board() const { return m_board; }
    ULONG Axis() const { return m_axis; }

private:
    void AttachControl(int id, CWnd& control) {
        if (::GetDlgItem(this->m_hWnd, id))
            control.SubclassDlgItem(static_cast<UINT>(id), this);
    }
    std::string ComposedName() const {
        std::string name = "Axis " + std::to_string(m_axis) + " " + m_caption;
        return m_number ? name + " " + std::to_string(m_number) : name;
    }
    void ShowName() {
        if (this->m_editSettingsName.m_hWnd)
            this->m_editSettingsName.SetWindowText((m_displayed ? ComposedName() : m_name).c_str());
    }

    const char* m_className;
    const char* m_caption;
    ULONG m_board = 0;
    ULONG m_axis = 0;
    ULONG m_number = 0;
    std::string m_name;
    bool m_displayed = false;
    AXV_DIALOG_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
};

template <class Interface> class AppliedDialog : public SettingsDialog<Interface> {
public:
    using SettingsDialog<Interface>::SettingsDialog;
    void OnApplyChanges(ULONG toAllAxes) override { this->Apply(std::to_string(toAllAxes)); }
};

template <class Interface> class IndexedDialog : public AppliedDialog<Interface> {
public:
    using AppliedDialog<Interface>::AppliedDialog;
    void SetIndexNumber(ULONG number) override { this->SetNumber("SetIndexNumber", number); }
};

template <class Interface> class ResourceDialog : public AppliedDialog<Interface> {
public:
    using AppliedDialog<Interface>::AppliedDialog;
    void SetResourceNumber(ULONG number) override { this->SetNumber("SetResourceNumber", number); }
};

// The drive type codes of stepper drives; any other drive is commutated sinusoidally.
constexpr ULONG kStepperDrives[] = {2100, 3005, 3006, 3007, 3008};

class AxisConfigurationDialog : public ResourceDialog<CAxisConfigurationDlg> {
public:
    using ResourceDialog::ResourceDialog;
    // The axis type of the drive bound to the axis; 0 for an axis without a drive.
    void GetAxisInfo(ULONG* axisType) override {
        Record("GetAxisInfo");
        if (!axisType)
            return;
        *axisType = 0;
        std::optional<standin::driver::Board> board = standin::driver::FindBoard(static_cast<int>(Board()));
        for (const standin::driver::Drive& drive :
             board ? board->drives : std::vector<standin::driver::Drive>{})
            if (drive.axis == static_cast<int>(Axis()) && Axis() != 0)
                *axisType = std::find(std::begin(kStepperDrives), std::end(kStepperDrives), drive.type) !=
                                    std::end(kStepperDrives)
                                ? AXV_AXIS_STEPPER
                                : AXV_AXIS_SINUSOIDAL;
    }
};

class StepperDialog : public ResourceDialog<CStepperSettingsDlg> {
public:
    using ResourceDialog::ResourceDialog;
    void FeedbackTypeChagnedUpdate(ULONG feedbackType) override {
        Record("FeedbackTypeChagnedUpdate", std::to_string(feedbackType));
    }
};

class IOMappingDialog : public SettingsDialog<CIOMappingDlg> {
public:
    using SettingsDialog::SettingsDialog;
    void OnApplyChanges() override { Apply({}); }
};

} // namespace

} // namespace axivaneconfig

using namespace axivaneconfig;

#define AXV_SETTINGS_FACTORY(Class, Implementation, caption)                                                 \
    extern "C" Class* WINAPI Class##_New(CWnd*) {                                                            \
        return new Implementation(#Class, caption);                                                          \
    }

AXV_SETTINGS_FACTORY(CADCSettingsDlg, IndexedDialog<CADCSettingsDlg>, "ADC Settings")
AXV_SETTINGS_FACTORY(CAxisConfigurationDlg, AxisConfigurationDialog, "Axis Configuration")
AXV_SETTINGS_FACTORY(CAxisSettingsDlg, AppliedDialog<CAxisSettingsDlg>, "Motion I/O")
AXV_SETTINGS_FACTORY(CBPandHSCSettingsDlg, IndexedDialog<CBPandHSCSettingsDlg>, "Breakpoint and Trigger")
AXV_SETTINGS_FACTORY(CCenterDlg, AppliedDialog<CCenterDlg>, "Center")
AXV_SETTINGS_FACTORY(CControlLoop, IndexedDialog<CControlLoop>, "Control Loop Settings")
AXV_SETTINGS_FACTORY(CDigitalIOSettingsDlg, IndexedDialog<CDigitalIOSettingsDlg>, "Digital I/O Settings")
AXV_SETTINGS_FACTORY(CEncoderSettingsDlg, IndexedDialog<CEncoderSettingsDlg>, "Encoder Settings")
AXV_SETTINGS_FACTORY(CForwardLimitDlg, AppliedDialog<CForwardLimitDlg>, "Forward Limit")
AXV_SETTINGS_FACTORY(CGearingDlg, AppliedDialog<CGearingDlg>, "Gearing Settings")
AXV_SETTINGS_FACTORY(CHomeDlg, AppliedDialog<CHomeDlg>, "Home")
AXV_SETTINGS_FACTORY(CIOMappingDlg, IOMappingDialog, "IO Mapping")
AXV_SETTINGS_FACTORY(CIndexDlg, AppliedDialog<CIndexDlg>, "Index")
AXV_SETTINGS_FACTORY(CMiscAxisSettings, IndexedDialog<CMiscAxisSettings>, "Miscellaneous")
AXV_SETTINGS_FACTORY(CPWMSettingsDlg, IndexedDialog<CPWMSettingsDlg>, "PWM Settings")
AXV_SETTINGS_FACTORY(CReverseLimit, AppliedDialog<CReverseLimit>, "Reverse Limit")
AXV_SETTINGS_FACTORY(CSinusoidalCommutationDlg, ResourceDialog<CSinusoidalCommutationDlg>,
                     "Sinusoidal Commutation")
AXV_SETTINGS_FACTORY(CStepperSettingsDlg, StepperDialog, "Stepper Settings")
AXV_SETTINGS_FACTORY(CStictionSettingsDlg, IndexedDialog<CStictionSettingsDlg>, "Filter Settings")
AXV_SETTINGS_FACTORY(CTrajSettingsDlg, AppliedDialog<CTrajSettingsDlg>, "Move Constraints")
AXV_SETTINGS_FACTORY(CTrajSettingsDlg2, AppliedDialog<CTrajSettingsDlg2>, "Trajectory Settings")
