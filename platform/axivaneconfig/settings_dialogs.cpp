// The settings dialogs: windows built from a template of the calling module, that keep the board ID,
// axis and settings number they are given, show the settings name (or a name they compose), attach
// the template's name edit box and separator lines, and show two values of their settings object in
// the template's value boxes: refresh reloads them from the store, reset to defaults loads the data
// dictionary's defaults, apply writes and commits them (to the objects of every axis, when asked).
// What the user types is reported through the callback: a new name (code 1), a changed value (2),
// the help topic of the value box that takes the focus (3) and, on the axis configuration, a new
// feedback type (4). A store failure is shown to the user and leaves nothing written.
#include <AxivaneConfig.h>

#include "control_text.h"
#include "dialog_record.h"
#include "dialog_store.h"
#include "settings_values.h"

#include <standin/driver.h>

#include <algorithm>

namespace axivaneconfig {

namespace {

// The first layer of every settings dialog: the common operations.
template <class Interface> class SettingsDialog : public Interface, public CallbackSource {
public:
    // The two strings and the values are kept by pointer and reference, not copied, so they must
    // outlive the dialog. The factories below pass string literals and a static table.
    SettingsDialog(const char* className, const char* caption, const SettingsValues& values)
        : m_className(className), m_caption(caption), m_values(values) {}

    void SetBoardID(ULONG boardId) override {
        Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
        // Before the window exists this only stores the number, since LoadValues returns without a
        // window handle, and OnInitDialog loads the values later. With the window open, the boxes
        // are reloaded at once and unsaved edits in them are overwritten.
        LoadValues();
    }
    void SetAxisNumber(ULONG axis) override {
        Record("SetAxisNumber", std::to_string(axis));
        m_axis = axis;
        LoadValues();
    }
    void SetSettingsName(LPCSTR name) override {
        m_name = name ? name : "";
        Record("SetSettingsName", m_name);
        // The name given last wins over an earlier SetDisplayedName, and a later SetDisplayedName
        // switches back to the composed name without clearing m_name.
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
    void Refresh() override {
        Record("Refresh");
        LoadValues();
    }
    void ResetToDefaults() override {
        Record("ResetToDefaults");
        LoadDefaults();
    }

    // The controls must be attached before ShowName, which does nothing while the name edit box
    // has no window. Setters called before the dialog was created take visible effect here.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(IDC_AXV_SETTINGS_NAME, this->m_editSettingsName);
        AttachControl(IDC_AXV_LINE_1, this->m_line1);
        AttachControl(IDC_AXV_LINE_2, this->m_line2);
        AttachControl(IDC_AXV_LINE_3, this->m_line3);
        ShowName();
        LoadValues();
        // TRUE lets Windows give the focus to the first control of the template.
        return TRUE;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Edit boxes send EN_CHANGE through WM_COMMAND while their text is being set, so
        // notifications that arrive during Show are not reported. The message still goes on to the
        // base class in either case.
        if (message == WM_COMMAND && !m_showing)
            OnControlNotification(LOWORD(wParam), HIWORD(wParam));
        return Interface::WindowProc(message, wParam, lParam);
    }

    HWND Window() const override { return this->m_hWnd; }
    // Unlike Report, this hands the callback's answer back; an empty result means that no callback
    // is set, which a caller can tell apart from an answer of 0.
    std::optional<int> Raise(int argument, int code) override {
        if (!m_callback)
            return std::nullopt;
        return m_callback(argument, code, m_context);
    }

protected:
    void Record(const char* operation, const std::string& arguments = {}) {
        RecordCall(m_className, this->m_hWnd, operation, arguments);
    }
    // Writes the values to the settings object (of every axis), then commits the board's settings; a
    // failure is shown and reverts what was written.
    void Apply(const std::string& arguments, bool toAllAxes) {
        Record("OnApplyChanges", arguments);
        CComPtr<IobsConfiguration> configuration = BoardConfiguration(m_board);
        if (!configuration)
            return;
        HRESULT hr = S_OK;
        size_t refused = 0;
        // With toAllAxes the same two box texts go to each object of this class on the board, not
        // only to the one on display. Otherwise the list holds the single object of the current
        // axis, which may be null and is then skipped by the loop.
        std::vector<CComPtr<IobsObject>> objects = toAllAxes
                                                       ? SettingsObjects(m_board, m_values.settingsClass)
                                                       : std::vector<CComPtr<IobsObject>>{SettingsObject()};
        // The first failed write sets hr, which also ends the writes to the remaining objects, and
        // refused keeps the index of the box that caused it.
        for (IobsObject* object : objects)
            for (size_t i = 0; object && SUCCEEDED(hr) && i < std::size(kValueControls); ++i)
                if (FAILED(hr = WriteValue(object, m_values.attributes[i], ValueText(i))))
                    refused = i;
        // One commit follows the writes to all objects, so a value refused on the third axis also
        // keeps the first two from being committed.
        if (SUCCEEDED(hr))
            hr = configuration->Commit(0, nullptr);
        if (FAILED(hr)) {
            // The reason is fetched before Revert, because a further COM call can replace the
            // thread's error object that ErrorDescription reads. E_INVALIDARG is what WriteValue
            // returns for text it can't convert, so that case quotes the box instead.
            const std::string reason = hr == E_INVALIDARG ? RefusedValue(refused) : ErrorDescription(hr);
            configuration->Revert();
            ShowError("The settings could not be saved: " + reason);
        }
    }
    std::string ControlText(int control) const { return axivaneconfig::ControlText(this->m_hWnd, control); }
    // Why the value box's text was not stored, with as much of the text as a message shows.
    std::string RefusedValue(size_t index) const {
        // A text of 45 characters is shown as its first 40 and "...", followed by "(45
        // characters)", so the full length is still told.
        constexpr size_t kShown = 40;
        const std::string text = ValueText(index);
        const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
        return "The value \"" + shown + "\" (" + std::to_string(text.size()) + " characters) of box " +
               std::to_string(kValueControls[index]) + " is not a number this setting holds.";
    }
    // A value box was edited by the user.
    virtual void OnValueEdited(size_t) {}
    void Report(int argument, int code) {
        if (m_callback)
            m_callback(argument, code, m_context);
    }
    std::string ValueText(size_t index) const { return ControlText(kValueControls[index]); }
    // The number of the settings, 0 for a named settings object.
    void SetNumber(const char* operation, ULONG number) {
        // The number only enters the composed name. Which object is read and written depends on
        // the board, the axis and the settings class, so a new number needs no reload.
        Record(operation, std::to_string(number));
        m_number = number;
        ShowName();
    }
    ULONG Board() const { return m_board; }
    ULONG Axis() const { return m_axis; }

private:
    void AttachControl(int id, CWnd& control) {
        // A template may lack some of these controls. A missing one stays unattached with a null
        // window handle, which is what ShowName tests before it sets the name.
        if (::GetDlgItem(this->m_hWnd, id))
            control.SubclassDlgItem(static_cast<UINT>(id), this);
    }
    // "Axis A <caption> N". The settings of a plug-in board's set come with no axis number: their own
    // number is the axis they are for ("Axis N <caption>").
    std::string ComposedName() const {
        // With axis 0, number 3 and the caption "ADC Settings" this gives "Axis 3 ADC Settings";
        // with number 0 as well, just the caption. With axis 2 and number 1, the lines below give
        // "Axis 2 ADC Settings 1".
        if (!m_axis)
            return m_number ? "Axis " + std::to_string(m_number) + " " + m_caption : m_caption;
        std::string name = "Axis " + std::to_string(m_axis) + " " + m_caption;
        return m_number ? name + " " + std::to_string(m_number) : name;
    }
    void ShowName() {
        if (this->m_editSettingsName.m_hWnd)
            Show([&] {
                this->m_editSettingsName.SetWindowText((m_displayed ? ComposedName() : m_name).c_str());
            });
    }
    // Changes the dialog's controls without reporting them as the user's edits.
    template <class Change> void Show(Change change) {
        // The former state is restored rather than set to false, so a Show inside another one
        // doesn't switch reporting back on too early.
        const bool showing = m_showing;
        m_showing = true;
        change();
        m_showing = showing;
    }
    CComPtr<IobsObject> SettingsObject() const {
        return SettingsObjectOf(m_board, m_axis, m_values.settingsClass);
    }
    // The settings object's values into the value boxes; empty boxes without one.
    void LoadValues() {
        if (!this->m_hWnd)
            return;
        CComPtr<IobsObject> object = SettingsObject();
        // Both texts are collected before a box is touched, so a failed read leaves the boxes as
        // they were. Without an object the loop doesn't run, hr stays S_OK and the empty texts
        // clear the boxes.
        std::string texts[std::size(kValueControls)];
        HRESULT hr = S_OK;
        for (size_t i = 0; object && SUCCEEDED(hr) && i < std::size(kValueControls); ++i)
            hr = ReadValue(object, m_values.attributes[i], texts[i]);
        if (FAILED(hr)) {
            ShowError("The settings could not be read: " + ErrorDescription(hr));
            return;
        }
        ShowValues(texts);
    }
    // Fills the boxes only; the store keeps its old values until the changes are applied, and
    // Refresh brings those back. A single missing default stops the whole reset before either box
    // changes.
    void LoadDefaults() {
        if (!this->m_hWnd)
            return;
        std::string texts[std::size(kValueControls)];
        for (size_t i = 0; i < std::size(kValueControls); ++i) {
            std::optional<std::string> value = DefaultValue(m_values.settingsClass, m_values.attributes[i]);
            if (!value) {
                ShowError("The default settings could not be read from the data dictionary.");
                return;
            }
            texts[i] = *value;
        }
        ShowValues(texts);
        // Show has kept back the boxes' own change notifications, so the change is reported here,
        // once for both boxes.
        Report(0, AXV_CALLBACK_ITEM_CHANGED);
    }
    void ShowValues(const std::string (&texts)[std::size(kValueControls)]) {
        Show([&] {
            for (size_t i = 0; i < std::size(kValueControls); ++i)
                ::SetWindowTextA(::GetDlgItem(this->m_hWnd, kValueControls[i]), texts[i].c_str());
        });
    }
    void ShowError(const std::string& text) {
        MessageBoxA(this->m_hWnd, text.c_str(), "Axivane Configuration", MB_OK | MB_ICONERROR);
    }
    void OnControlNotification(int control, UINT code) {
        // Only names typed by the user get here, since ShowName sets the text inside Show. When
        // KeepsTypedName returns false, the callback isn't told and m_typedName keeps the former
        // name.
        if (control == IDC_AXV_SETTINGS_NAME && code == EN_CHANGE) {
            std::string text = ControlText(control);
            if (!KeepsTypedName(this->m_hWnd, text))
                return;
            // The callback gets a pointer to the characters, so they are held in a member that
            // outlives this call. The next accepted name replaces them.
            m_typedName = std::move(text);
            Report(static_cast<int>(reinterpret_cast<INT_PTR>(m_typedName.c_str())),
                   AXV_CALLBACK_NAME_CHANGED);
            return;
        }
        for (size_t i = 0; i < std::size(kValueControls); ++i) {
            if (control != kValueControls[i])
                continue;
            if (code == EN_CHANGE) {
                // The general change is reported first, then the hook lets a derived dialog add
                // its own report, so the callback sees code 2 before code 4.
                Report(0, AXV_CALLBACK_ITEM_CHANGED);
                OnValueEdited(i);
            } else if (code == EN_SETFOCUS) {
                // The topic is made of the class name and the control's number, in the form
                // "::/contexthelp/CHomeDlg_<number>.html". Renaming a dialog class therefore
                // changes its help topics too. Like the typed name, the text stays in a member for
                // the callback to read.
                m_topic =
                    "::/contexthelp/" + std::string(m_className) + "_" + std::to_string(control) + ".html";
                Report(static_cast<int>(reinterpret_cast<INT_PTR>(m_topic.c_str())), AXV_CALLBACK_SHOW_HELP);
            }
        }
    }

    const char* m_className;
    const char* m_caption;
    // Gives the settings class to look up and one attribute for each value box, matched by index:
    // attributes[i] belongs to kValueControls[i].
    const SettingsValues& m_values;
    // True while the code itself changes the controls; WindowProc then reports nothing.
    bool m_showing = false;
    std::string m_typedName;
    std::string m_topic;
    ULONG m_board = 0;
    // Counts from 1. With 0, the state before SetAxisNumber, the first settings object found is
    // used and the composed name leaves the axis out.
    ULONG m_axis = 0;
    ULONG m_number = 0;
    std::string m_name;
    // Chooses between the composed name (true) and m_name (false) each time the name is shown.
    bool m_displayed = false;
    AXV_DIALOG_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
};

// Adds the apply operation for interfaces whose OnApplyChanges takes the all-axes flag; any
// nonzero value counts as yes.
template <class Interface> class AppliedDialog : public SettingsDialog<Interface> {
public:
    using SettingsDialog<Interface>::SettingsDialog;
    void OnApplyChanges(ULONG toAllAxes) override { this->Apply(std::to_string(toAllAxes), toAllAxes != 0); }
};

// Differs from ResourceDialog only in the name of the interface's number setter; both store the
// number through SetNumber.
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
    // Its first value is the axis's feedback type.
    void OnValueEdited(size_t index) override {
        // The type is reported while the user is still typing, so typing "12" reports 1 and then
        // 12. An empty box, or text with other characters after the digits such as "12x", reports
        // nothing.
        const std::string text = ValueText(index);
        char* end = nullptr;
        const unsigned long type = std::strtoul(text.c_str(), &end, 10);
        if (index == 0 && !text.empty() && *end == '\0')
            Report(static_cast<int>(type), AXV_CALLBACK_FEEDBACK_TYPE_CHANGED);
    }
    // The axis type of the drive bound to the axis; 0 for an axis without a drive.
    void GetAxisInfo(ULONG* axisType) override {
        Record("GetAxisInfo");
        if (!axisType)
            return;
        *axisType = 0;
        // The result was set to 0 above, so an unknown board or a board without a matching drive
        // leaves it at 0. Axis 0 matches no drive, even one whose own axis is 0. If several drives
        // share the axis, the last one in the list decides.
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

// Builds on the first layer directly because its interface's OnApplyChanges has no parameter; it
// writes to the current axis's object only.
class IOMappingDialog : public SettingsDialog<CIOMappingDlg> {
public:
    using SettingsDialog::SettingsDialog;
    void OnApplyChanges() override { Apply({}, false); }
};

} // namespace

} // namespace axivaneconfig

using namespace axivaneconfig;

namespace {

// The walk over the settings compares these class IDs exactly. With a changed ID the dialog finds
// no object and shows empty boxes.
constexpr GUID kADC = {0x77741E9E, 0xA40B, 0x45AD, {0xAA, 0x86, 0x00, 0x56, 0xB8, 0xB0, 0x03, 0x42}};
// Shared by three dialogs that show different attribute pairs of the same object: Axis
// Configuration 01 and 02, Stepper Settings 03 and 04, Sinusoidal Commutation 05 and 06 (last byte
// of the attribute).
constexpr GUID kAxisConfiguration = {
    0x70C5D5EF, 0x6404, 0x4B54, {0xBD, 0x7F, 0x7C, 0x93, 0x67, 0x12, 0xD8, 0x2B}};
constexpr GUID kMotionIO = {0xB6D4CC8C, 0xB36D, 0x47D3, {0xBA, 0x8C, 0x15, 0x7F, 0x2A, 0x4B, 0x83, 0x3E}};
constexpr GUID kBreakpoint = {0xDD56F242, 0xC6A3, 0x4144, {0x90, 0x8D, 0x4C, 0x2A, 0xD0, 0x7B, 0x25, 0x90}};
// Shared by Control Loop Settings, Miscellaneous and Filter Settings, with one attribute pair
// each.
constexpr GUID kControlLoop = {0x775178D5, 0xAF4C, 0x4AC3, {0x8E, 0x01, 0x36, 0x63, 0x20, 0xDC, 0x65, 0xF8}};
constexpr GUID kDigitalIO = {0xFA48FC2D, 0xC24A, 0x4DD3, {0xB2, 0x9B, 0x5E, 0xFF, 0x7D, 0x24, 0xCB, 0x17}};
constexpr GUID kEncoder = {0x4614DADB, 0x3149, 0x447C, {0x93, 0xB3, 0x98, 0x96, 0x8A, 0x6C, 0x72, 0xDA}};
constexpr GUID kGearing = {0x61AC4B54, 0x18D1, 0x4209, {0xB6, 0x86, 0x74, 0xCE, 0xAB, 0x3A, 0x44, 0x26}};
// Home, Index, Forward Limit, Reverse Limit and Center are five views of this one class, taking
// the pairs 01/02 to 09/0A in that order.
constexpr GUID kHomeIndex = {0x6B086F62, 0xF96D, 0x4A7B, {0x85, 0xF3, 0x35, 0xE1, 0x35, 0x68, 0xD9, 0xD8}};
constexpr GUID kPWM = {0x3842E07E, 0x12A9, 0x48AB, {0x8A, 0xA4, 0xD9, 0x10, 0x72, 0xCB, 0x65, 0x23}};
constexpr GUID kTrajectory = {0x17536536, 0x6DCD, 0x4D66, {0xA7, 0x47, 0x4A, 0xF3, 0x2E, 0x91, 0x6F, 0x65}};
constexpr GUID kAxisSynchronization = {
    0xFA26D0DC, 0x1327, 0x44C3, {0xA7, 0x7E, 0xA3, 0x4E, 0x3F, 0x24, 0x34, 0x1F}};

} // namespace

// Each dialog's class, caption, and settings with the attributes of its two values.
#define AXV_SETTINGS_FACTORY(Class, Implementation, caption, settings, first, second)                        \
    extern "C" Class* WINAPI Class##_New(CWnd*) {                                                            \
        static constexpr SettingsValues values = {settings, {first, second}};                                \
        return new Implementation(#Class, caption, values);                                                  \
    }

// The class name given here becomes the exported function's name (CADCSettingsDlg_New), the name
// in the call records and part of the help topics. The first byte of an attribute sets how its box
// is read: 0x58 takes a whole number, 0x68 a floating-point one. A wrong byte makes valid input be
// refused or misread.
AXV_SETTINGS_FACTORY(CADCSettingsDlg, IndexedDialog<CADCSettingsDlg>, "ADC Settings", kADC, 0x58C00A01,
                     0x68C00A02)
AXV_SETTINGS_FACTORY(CAxisConfigurationDlg, AxisConfigurationDialog, "Axis Configuration", kAxisConfiguration,
                     0x58C00A01, 0x68C00A02)
AXV_SETTINGS_FACTORY(CAxisSettingsDlg, AppliedDialog<CAxisSettingsDlg>, "Motion I/O", kMotionIO, 0x58C00A01,
                     0x58C00A02)
AXV_SETTINGS_FACTORY(CBPandHSCSettingsDlg, IndexedDialog<CBPandHSCSettingsDlg>, "Breakpoint and Trigger",
                     kBreakpoint, 0x58C00A01, 0x58C00A02)
AXV_SETTINGS_FACTORY(CCenterDlg, AppliedDialog<CCenterDlg>, "Center", kHomeIndex, 0x58C00A09, 0x68C00A0A)
AXV_SETTINGS_FACTORY(CControlLoop, IndexedDialog<CControlLoop>, "Control Loop Settings", kControlLoop,
                     0x68C00A01, 0x68C00A02)
AXV_SETTINGS_FACTORY(CDigitalIOSettingsDlg, IndexedDialog<CDigitalIOSettingsDlg>, "Digital I/O Settings",
                     kDigitalIO, 0x58C00A01, 0x58C00A02)
AXV_SETTINGS_FACTORY(CEncoderSettingsDlg, IndexedDialog<CEncoderSettingsDlg>, "Encoder Settings", kEncoder,
                     0x58C00A01, 0x58C00A02)
AXV_SETTINGS_FACTORY(CForwardLimitDlg, AppliedDialog<CForwardLimitDlg>, "Forward Limit", kHomeIndex,
                     0x58C00A05, 0x68C00A06)
AXV_SETTINGS_FACTORY(CGearingDlg, AppliedDialog<CGearingDlg>, "Gearing Settings", kGearing, 0x68C00A01,
                     0x58C00A02)
AXV_SETTINGS_FACTORY(CHomeDlg, AppliedDialog<CHomeDlg>, "Home", kHomeIndex, 0x58C00A01, 0x68C00A02)
AXV_SETTINGS_FACTORY(CIOMappingDlg, IOMappingDialog, "IO Mapping", kAxisSynchronization, 0x58C00A01,
                     0x58C00A02)
AXV_SETTINGS_FACTORY(CIndexDlg, AppliedDialog<CIndexDlg>, "Index", kHomeIndex, 0x58C00A03, 0x68C00A04)
AXV_SETTINGS_FACTORY(CMiscAxisSettings, IndexedDialog<CMiscAxisSettings>, "Miscellaneous", kControlLoop,
                     0x68C00A03, 0x58C00A04)
AXV_SETTINGS_FACTORY(CPWMSettingsDlg, IndexedDialog<CPWMSettingsDlg>, "PWM Settings", kPWM, 0x68C00A01,
                     0x68C00A02)
AXV_SETTINGS_FACTORY(CReverseLimit, AppliedDialog<CReverseLimit>, "Reverse Limit", kHomeIndex, 0x58C00A07,
                     0x68C00A08)
AXV_SETTINGS_FACTORY(CSinusoidalCommutationDlg, ResourceDialog<CSinusoidalCommutationDlg>,
                     "Sinusoidal Commutation", kAxisConfiguration, 0x58C00A05, 0x68C00A06)
AXV_SETTINGS_FACTORY(CStepperSettingsDlg, StepperDialog, "Stepper Settings", kAxisConfiguration, 0x58C00A03,
                     0x68C00A04)
AXV_SETTINGS_FACTORY(CStictionSettingsDlg, IndexedDialog<CStictionSettingsDlg>, "Filter Settings",
                     kControlLoop, 0x68C00A05, 0x68C00A06)
AXV_SETTINGS_FACTORY(CTrajSettingsDlg, AppliedDialog<CTrajSettingsDlg>, "Move Constraints", kTrajectory,
                     0x68C00A01, 0x68C00A02)
AXV_SETTINGS_FACTORY(CTrajSettingsDlg2, AppliedDialog<CTrajSettingsDlg2>, "Trajectory Settings", kTrajectory,
                     0x58C00A03, 0x68C00A04)
