// The Axivane configuration-dialog library AxivaneConfig.dll: the settings dialogs that property pages
// host, and the dialogs of the device operations. Each class is an MFC dialog; the library makes its
// objects through a factory function per class (ClassName_New, taking the constructor's arguments) and
// they are deleted through their virtual destructor. The settings dialogs are created with
// CDialog::Create from a template of the calling module; the operation dialogs carry their own.
#pragma once

#include <afxwin.h>

// The callback a dialog calls when something outside it must react (C calling convention): the code
// (1 the settings name changed, with the new ANSI name as the argument; 2 the item changed; 3 show the
// help topic given as the argument; 4 the feedback type changed, with the new type; 5 nothing) and the
// context given with the callback.
typedef int(__cdecl* AXV_DIALOG_CALLBACK)(int argument, int code, void* context);

enum AxvDialogCallbackCode : int {
    AXV_CALLBACK_NAME_CHANGED = 1,
    AXV_CALLBACK_ITEM_CHANGED = 2,
    AXV_CALLBACK_SHOW_HELP = 3,
    AXV_CALLBACK_FEEDBACK_TYPE_CHANGED = 4,
    AXV_CALLBACK_RESERVED = 5,
};

// The controls every settings template carries: the settings-name edit box at the top and three
// separator lines (under the name, under the description, at the bottom).
inline constexpr int IDC_AXV_SETTINGS_NAME = 1256;
inline constexpr int IDC_AXV_LINE_1 = 1257;
inline constexpr int IDC_AXV_LINE_2 = 1260;
inline constexpr int IDC_AXV_LINE_3 = 1265;
// The edit boxes of the settings values a settings template carries.
inline constexpr int IDC_AXV_VALUE_1 = 1601;
inline constexpr int IDC_AXV_VALUE_2 = 1602;

// The control of the progress templates (375 and 435, carried by the calling module) that tells what
// is going on.
inline constexpr int IDC_AXV_PROGRESS_TEXT = 1001;

// The axis types GetAxisInfo answers.
inline constexpr ULONG AXV_AXIS_STEPPER = 1;
inline constexpr ULONG AXV_AXIS_SINUSOIDAL = 2;

// The operations every settings dialog has. The dialog finds its settings in the store from the board
// ID, the axis number and its settings number, reads and writes them itself, and shows the settings
// name (number 0) or a name it composes (SetDisplayedName).
class CAxvSettingsDlg : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
    virtual void SetAxisNumber(ULONG axis) = 0;
    virtual void SetSettingsName(LPCSTR name) = 0;
    virtual void SetDisplayedName() = 0;
    virtual void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) = 0;
    // Reload the settings from the store, or load the defaults of their class.
    virtual void Refresh() = 0;
    virtual void ResetToDefaults() = 0;

    // Attached to the template's controls when the dialog is created; the lines in the order above.
    CEdit m_editSettingsName;
    CStatic m_line1;
    CStatic m_line2;
    CStatic m_line3;
};

// A settings dialog that writes the store on apply (1 = to all axes).
class CAxvAppliedSettingsDlg : public CAxvSettingsDlg {
public:
    virtual void OnApplyChanges(ULONG toAllAxes) = 0;
};

// Settings with an index number of their own.
class CAxvIndexedSettingsDlg : public CAxvAppliedSettingsDlg {
public:
    virtual void SetIndexNumber(ULONG number) = 0;
};

// Settings of one resource of the axis.
class CAxvResourceSettingsDlg : public CAxvAppliedSettingsDlg {
public:
    virtual void SetResourceNumber(ULONG number) = 0;
};

class CADCSettingsDlg : public CAxvIndexedSettingsDlg {};
class CBPandHSCSettingsDlg : public CAxvIndexedSettingsDlg {};
class CControlLoop : public CAxvIndexedSettingsDlg {};
class CDigitalIOSettingsDlg : public CAxvIndexedSettingsDlg {};
class CEncoderSettingsDlg : public CAxvIndexedSettingsDlg {};
class CMiscAxisSettings : public CAxvIndexedSettingsDlg {};
class CPWMSettingsDlg : public CAxvIndexedSettingsDlg {};
class CStictionSettingsDlg : public CAxvIndexedSettingsDlg {};

class CAxisConfigurationDlg : public CAxvResourceSettingsDlg {
public:
    // AXV_AXIS_STEPPER or AXV_AXIS_SINUSOIDAL (0 for neither).
    virtual void GetAxisInfo(ULONG* axisType) = 0;
};
class CSinusoidalCommutationDlg : public CAxvResourceSettingsDlg {};
class CStepperSettingsDlg : public CAxvResourceSettingsDlg {
public:
    virtual void FeedbackTypeChagnedUpdate(ULONG feedbackType) = 0;
};

class CAxisSettingsDlg : public CAxvAppliedSettingsDlg {};
class CCenterDlg : public CAxvAppliedSettingsDlg {};
class CForwardLimitDlg : public CAxvAppliedSettingsDlg {};
class CGearingDlg : public CAxvAppliedSettingsDlg {};
class CHomeDlg : public CAxvAppliedSettingsDlg {};
class CIndexDlg : public CAxvAppliedSettingsDlg {};
class CReverseLimit : public CAxvAppliedSettingsDlg {};
class CTrajSettingsDlg : public CAxvAppliedSettingsDlg {};
class CTrajSettingsDlg2 : public CAxvAppliedSettingsDlg {};

class CIOMappingDlg : public CAxvSettingsDlg {
public:
    virtual void OnApplyChanges() = 0;
};

// Shows a driver's error text modally (DoModal).
class CErrorDlg : public CDialog {
public:
    // The text and the size of its buffer.
    virtual void SetErrorMessageText(LPCSTR text, ULONG length) = 0;
};

// A modeless progress display: created from template 375, stepped once per poll.
class CProgressDialog : public CDialog {
public:
    virtual void SetRange(int lower, int upper, int step) = 0;
    virtual void StepIt() = 0;
};

// Initializes a controller with its current settings set while it shows its progress (template 435):
// created on the heap, it closes and deletes itself before InitializeController returns.
class InitializeProgress : public CDialog {
public:
    // The driver's status, 0 for success.
    virtual LONG InitializeController(BYTE board) = 0;
};

// Lets the user choose the device's current settings set, and stores the choice (DoModal).
class CChangeSettings : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
};

// Lets the user choose the input/output base and the interrupt of a board (DoModal).
class CChangeResource : public CDialog {
public:
    virtual void SetBoardID(BYTE boardId) = 0;
    virtual void SetResources(ULONG ioBase, ULONG interrupt) = 0;
    virtual void SetSelection(USHORT row) = 0;
    // The choice, after DoModal answered IDOK.
    virtual void GetResources(ULONG* ioBase, ULONG* interrupt) = 0;
};

// The factories, one per class, in one table: the class and its constructor's parameters and arguments,
// each row handed to CLASS after the caller's own argument.
#define AXV_DIALOG_CLASSES(CLASS, ARGUMENT)                                                                  \
    CLASS(ARGUMENT, CADCSettingsDlg, (CWnd * parent), (parent))                                              \
    CLASS(ARGUMENT, CAxisConfigurationDlg, (CWnd * parent), (parent))                                        \
    CLASS(ARGUMENT, CAxisSettingsDlg, (CWnd * parent), (parent))                                             \
    CLASS(ARGUMENT, CBPandHSCSettingsDlg, (CWnd * parent), (parent))                                         \
    CLASS(ARGUMENT, CCenterDlg, (CWnd * parent), (parent))                                                   \
    CLASS(ARGUMENT, CControlLoop, (CWnd * parent), (parent))                                                 \
    CLASS(ARGUMENT, CDigitalIOSettingsDlg, (CWnd * parent), (parent))                                        \
    CLASS(ARGUMENT, CEncoderSettingsDlg, (CWnd * parent), (parent))                                          \
    CLASS(ARGUMENT, CForwardLimitDlg, (CWnd * parent), (parent))                                             \
    CLASS(ARGUMENT, CGearingDlg, (CWnd * parent), (parent))                                                  \
    CLASS(ARGUMENT, CHomeDlg, (CWnd * parent), (parent))                                                     \
    CLASS(ARGUMENT, CIOMappingDlg, (CWnd * parent), (parent))                                                \
    CLASS(ARGUMENT, CIndexDlg, (CWnd * parent), (parent))                                                    \
    CLASS(ARGUMENT, CMiscAxisSettings, (CWnd * parent), (parent))                                            \
    CLASS(ARGUMENT, CPWMSettingsDlg, (CWnd * parent), (parent))                                              \
    CLASS(ARGUMENT, CReverseLimit, (CWnd * parent), (parent))                                                \
    CLASS(ARGUMENT, CSinusoidalCommutationDlg, (CWnd * parent), (parent))                                    \
    CLASS(ARGUMENT, CStepperSettingsDlg, (CWnd * parent), (parent))                                          \
    CLASS(ARGUMENT, CStictionSettingsDlg, (CWnd * parent), (parent))                                         \
    CLASS(ARGUMENT, CTrajSettingsDlg, (CWnd * parent), (parent))                                             \
    CLASS(ARGUMENT, CTrajSettingsDlg2, (CWnd * parent), (parent))                                            \
    CLASS(ARGUMENT, CErrorDlg, (CWnd * parent), (parent))                                                    \
    CLASS(ARGUMENT, CProgressDialog, (UINT textId, CWnd * parent), (textId, parent))                         \
    CLASS(ARGUMENT, InitializeProgress, (CWnd * parent), (parent))                                           \
    CLASS(ARGUMENT, CChangeSettings, (CWnd * parent), (parent))                                              \
    CLASS(ARGUMENT, CChangeResource, (CWnd * parent), (parent))

#define AXV_DECLARE_DIALOG_FACTORY(unused, Class, parameters, arguments)                                     \
    extern "C" Class* WINAPI Class##_New parameters;
AXV_DIALOG_CLASSES(AXV_DECLARE_DIALOG_FACTORY, )
#undef AXV_DECLARE_DIALOG_FACTORY
