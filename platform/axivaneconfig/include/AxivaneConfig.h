// The Axivane configuration-dialog library AxivaneConfig.dll: the settings dialogs that property pages
// host, and the dialogs of the device operations. Each class is an MFC dialog; the library makes its
// objects through a factory function per class (ClassName_New, taking the constructor's arguments) and
// they are deleted through their virtual destructor. The settings dialogs are created with
// CDialog::Create from a template of the calling module; the operation dialogs carry their own.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <AxivaneConfigIds.h>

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

// How many check boxes of groups and of other options the Initialization Preferences template carries,
// and how many status lines the status template.
inline constexpr int kAxvInitializationGroups = 8;
inline constexpr int kAxvInitializationOptions = 3;
inline constexpr int kAxvStatusLines = 7;

// The Current Settings dialog of a settings set (template 357): the set's name, its type of settings
// and the default configurations it can be set up from. It has no refresh and no reset to defaults.
class CLogicalSettingsDlg : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
    virtual void SetDisplayedName() = 0;
    virtual void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) = 0;
    virtual void OnApplyChanges() = 0;
    virtual void SetSettingsName(LPCSTR name) = 0;
    // Shows the type of settings of the set as the store has it now.
    virtual void SetSettingsType() = 0;

    // Attached to the template's controls when the dialog is created; the lines in the order of their
    // ids (1257, 1260, 1265, 1267, 1268, 1269).
    CEdit m_editSettingsName;
    CStatic m_line1;
    CStatic m_line2;
    CStatic m_line3;
    CStatic m_line4;
    CStatic m_line5;
    CStatic m_line6;
};

// The Initialization Preferences dialog of a settings set (template 431): which groups of settings an
// initialization applies, and further options.
class InitializationPropertiesDlg : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
    virtual void SetDisplayedName() = 0;
    virtual void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) = 0;
    virtual void OnApplyChanges() = 0;
    virtual void Refresh() = 0;
    virtual void ResetToDefaults() = 0;
    virtual void SetSettingsName(LPCSTR name) = 0;

    CEdit m_editSettingsName;
    CStatic m_line1;
    CStatic m_line2;
    CStatic m_line3;
};

// The vector spaces of a board (template 483): one control, which the dialog's page sizes.
class CCoordinateSpaceDlg : public CDialog {
public:
    virtual void SetBoardID(BYTE boardId) = 0;
    virtual void OnApplyChanges() = 0;
    virtual void Refresh() = 0;
    virtual void ResetToDefaults() = 0;
    // Adds an axis to, or removes one from, the vector space selected in the dialog.
    virtual void AddAxisToCoordinateSpace() = 0;

    CWnd m_vectorSpaces;
};

// The find-reference sequence of a settings set (template 432): a tree of phases, sized by its page.
class FindReferenceSettingsDlg : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
    virtual void SetDisplayedName() = 0;
    virtual void OnApplyChanges(ULONG toAllAxes) = 0;
    virtual void Refresh() = 0;
    virtual void ResetToDefaults() = 0;
    // Reloads after the settings set's list of axes changed.
    virtual void RefreshOnAxesChanged() = 0;
    // Adds a reference to the phase selected in the sequence.
    virtual void AddReference() = 0;

    CTreeCtrl m_sequence;
};

// A board's general information (template 107): a list of what the driver reports, for the board or
// one axis of it.
class CGeneralPropPage : public CDialog {
public:
    virtual void SetBoardID(ULONG boardId) = 0;
    virtual void SetAxisNumber(ULONG axis) = 0;
    virtual void RefreshView() = 0;

    CListCtrl m_list;
};

// The onboard memory manager of a board (template 107).
class CMemoryUsageDlg : public CDialog {
public:
    virtual void SetBoardID(BYTE boardId) = 0;

    CListCtrl m_list;
};

// A board's status (template 344) and its CANopen settings (template 484). Each takes its board ID in
// the public member, before its window is created.
class CCommStatus : public CDialog {
public:
    virtual void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) = 0;

    ULONG m_boardId = 0;
    CStatic m_rule1;
    CStatic m_rule2;
    CStatic m_rule3;
};

class CCANopenSettings : public CDialog {
public:
    virtual void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) = 0;

    ULONG m_boardId = 0;
    CStatic m_rule1;
    CStatic m_rule2;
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
    CLASS(ARGUMENT, CChangeResource, (CWnd * parent), (parent))                                              \
    CLASS(ARGUMENT, CLogicalSettingsDlg, (CWnd * parent), (parent))                                          \
    CLASS(ARGUMENT, InitializationPropertiesDlg, (CWnd * parent), (parent))                                  \
    CLASS(ARGUMENT, CCoordinateSpaceDlg, (CWnd * parent), (parent))                                          \
    CLASS(ARGUMENT, FindReferenceSettingsDlg, (CWnd * parent), (parent))                                     \
    CLASS(ARGUMENT, CGeneralPropPage, (CWnd * parent), (parent))                                             \
    CLASS(ARGUMENT, CMemoryUsageDlg, (CWnd * parent), (parent))                                              \
    CLASS(ARGUMENT, CCommStatus, (CWnd * parent), (parent))                                                  \
    CLASS(ARGUMENT, CCANopenSettings, (CWnd * parent), (parent))

#define AXV_DECLARE_DIALOG_FACTORY(unused, Class, parameters, arguments)                                     \
    extern "C" Class* WINAPI Class##_New parameters;
AXV_DIALOG_CLASSES(AXV_DECLARE_DIALOG_FACTORY, )
#undef AXV_DECLARE_DIALOG_FACTORY
