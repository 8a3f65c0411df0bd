// The dialogs of the settings-set, command and device pages: windows built from a template of the
// calling module that keep what their page gives them and record every operation. The settings-set
// dialogs show the set's name (its stored name, or the one they are given) and its type of settings,
// report a typed name (code 1) and a changed choice (code 2) through the callback and commit the
// board's settings on apply; the sequence dialog keeps its phases in its tree; the device dialogs show
// what the driver reports of the board.
#include <AxivaneConfig.h>

#include "control_text.h"
#include "controller_store.h"
#include "dialog_record.h"
#include "dialog_store.h"

#include <standin/driver.h>

#include <array>
#include <cstdio>

namespace axivaneconfig {

namespace {

// A control that the template lacks is skipped, and its CWnd keeps a null m_hWnd. ShowName and
// ShowRows test for that before they use the control.
void AttachControl(CWnd& control, int id, CWnd* dialog) {
    if (::GetDlgItem(dialog->m_hWnd, id))
        control.SubclassDlgItem(static_cast<UINT>(id), dialog);
}

// A board that is not found and a board without a name both get the fallback, so board 3 becomes
// "Board 3" and the result is never empty.
std::string ModelName(ULONG board) {
    std::optional<standin::driver::Board> found = standin::driver::FindBoard(static_cast<int>(board));
    return found && !found->name.empty() ? found->name : "Board " + std::to_string(board);
}

// The series a settings set's class stands for.
std::string SettingsTypeOf(ULONG board) {
    // Class ids compared in SettingsTypeOf. A class that is not listed here still gets a text,
    // "Other settings", so a new series needs a row only to be named.
    static const std::pair<GUID, const char*> kSeries[] = {
        {{0x178A75BF, 0xC7BA, 0x488A, {0x96, 0x5D, 0xD0, 0x3F, 0x88, 0x3E, 0x79, 0xB1}}, "Q62x settings"},
        {{0xDC0987F5, 0x4268, 0x43DA, {0x96, 0xDC, 0x9C, 0xC7, 0x8D, 0x9D, 0x38, 0xEE}}, "Q61x settings"},
        {{0x2CDE2B24, 0xAF49, 0x49B7, {0xBC, 0xCE, 0x07, 0xBD, 0xBF, 0xF9, 0xCA, 0xDF}}, "Q65x settings"},
        {{0xA66C8203, 0xF8E5, 0x4FB5, {0x99, 0xA4, 0xDC, 0x71, 0x0E, 0x3F, 0x63, 0x90}}, "Lumora settings"},
        {{0xFE7FC4BB, 0x5184, 0x4518, {0x9C, 0xB4, 0xCE, 0xBB, 0xEF, 0xA6, 0x74, 0xDF}}, "Two-axis settings"},
    };
    controller_store::Controller controller = controller_store::FindController(board);
    CComPtr<IobsObject> set = controller.object ? controller_store::CurrentSet(controller.object) : nullptr;
    CComPtr<IobsClass> cls;
    GUID id = GUID_NULL;
    // The tests run from left to right and each needs the one before it: no class is asked of a
    // null set, and no id of a null class. "No settings" therefore means that no class id could be
    // read, while "Other settings" means that one was read but is not in the table.
    if (!set || FAILED(set->GetClass(&cls)) || !cls || FAILED(cls->GetID(&id)))
        return "No settings";
    for (const auto& [series, text] : kSeries)
        if (series == id)
            return text;
    return "Other settings";
}

// What every page dialog has: its class name for the record, its window's operations recorded.
template <class Interface> class PageDialog : public Interface {
protected:
    explicit PageDialog(const char* className) : m_className(className) {}
    // The window handle is read at each call, so an operation that comes before the window is
    // created passes a null handle to RecordCall.
    void Record(const char* operation, const std::string& arguments = {}) {
        RecordCall(m_className, this->m_hWnd, operation, arguments);
    }

private:
    // Only the pointer is kept, so the name must outlive the dialog. The classes below pass string
    // literals.
    const char* m_className;
};

// A dialog with a callback: it reports a typed settings name (code 1) and any other choice of the user
// (code 2); the test interface can raise it.
template <class Interface> class ReportingDialog : public PageDialog<Interface>, public CallbackSource {
public:
    // There is one callback at a time: a second call replaces the first, and a null callback turns
    // reporting off. The context is handed back unchanged with every report.
    void SetCallbackFunction(AXV_DIALOG_CALLBACK callback, void* context) override {
        this->Record("SetCallbackFunction");
        m_callback = callback;
        m_context = context;
    }
    HWND Window() const override { return this->m_hWnd; }
    // An empty result means that no callback is set, which keeps that case apart from a callback
    // that returned 0. The m_showing flag is not consulted here.
    std::optional<int> Raise(int argument, int code) override {
        if (!m_callback)
            return std::nullopt;
        return m_callback(argument, code, m_context);
    }
    // The low word of wParam is the control's id and the high word its notification code. Controls
    // also send WM_COMMAND when the program changes them, so messages that arrive while m_showing
    // is set are not taken for the user's. The message goes on to the base class in either case.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && !m_showing)
            OnUserCommand(LOWORD(wParam), HIWORD(wParam));
        return Interface::WindowProc(message, wParam, lParam);
    }

protected:
    using PageDialog<Interface>::PageDialog;
    void Report(int argument, int code) {
        if (m_callback)
            m_callback(argument, code, m_context);
    }
    // Changes the controls without reporting them as the user's.
    template <class Change> void Show(Change change) {
        // The earlier value is put back rather than false, so a Show inside another Show does not
        // end the outer one's protection. This works because the controls send their notifications
        // while change() is still running.
        const bool showing = m_showing;
        m_showing = true;
        change();
        m_showing = showing;
    }
    // The default for controls that a derived class does not treat itself: only BN_CLICKED leads
    // to a report, and the report does not tell which control it was.
    virtual void OnUserCommand(int control, UINT code) {
        if (code == BN_CLICKED)
            Report(0, AXV_CALLBACK_ITEM_CHANGED);
        (void)control;
    }

private:
    // True while Show runs, and it makes WindowProc pass over the notifications that the program's
    // own changes cause.
    bool m_showing = false;
    AXV_DIALOG_CALLBACK m_callback = nullptr;
    void* m_context = nullptr;
};

// A settings-set dialog: the set's name in the name box, reported when the user types one.
template <class Interface> class SettingsSetDialog : public ReportingDialog<Interface> {
public:
    // Only stores the id. A name box already on screen keeps its text until SetDisplayedName or
    // SetSettingsName is called.
    void SetBoardID(ULONG boardId) override {
        this->Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
    }
    void SetDisplayedName() override {
        this->Record("SetDisplayedName");
        // Dropping the given name makes ShowName read the name of the board's current settings set
        // again.
        m_name.reset();
        ShowName();
    }
    void SetSettingsName(LPCSTR name) override {
        this->Record("SetSettingsName", name ? name : "");
        // A null name counts as a given, empty name: the box goes blank and does not fall back to
        // the stored name. Only SetDisplayedName brings the stored name back.
        m_name = name ? name : "";
        ShowName();
    }
    void OnApplyChanges() override {
        this->Record("OnApplyChanges");
        CommitSettings(m_board);
    }
    // The name box must be attached before ShowName, which does nothing without it. Derived
    // dialogs call this first and then fill their own controls.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(this->m_editSettingsName, IDC_AXV_SETTINGS_NAME, this);
        AttachLines();
        ShowName();
        return TRUE;
    }

protected:
    using ReportingDialog<Interface>::ReportingDialog;
    // Called once from OnInitDialog, when the window and its controls exist. Each derived dialog
    // attaches the separator lines that its own template carries.
    virtual void AttachLines() = 0;
    void OnUserCommand(int control, UINT code) override {
        if (control == IDC_AXV_SETTINGS_NAME && code == EN_CHANGE) {
            std::string text = ControlText(this->m_hWnd, IDC_AXV_SETTINGS_NAME);
            // Text that KeepsTypedName turns down is not reported, and m_typedName keeps the last
            // accepted name.
            if (!KeepsTypedName(this->m_hWnd, text))
                return;
            // The callback receives the address of this text as its int argument, which holds a
            // whole pointer in a 32-bit build. The text is kept in a member so that the address
            // outlives this call, but the next accepted name replaces it, so a receiver that needs
            // it longer must copy it.
            m_typedName = std::move(text);
            this->Report(static_cast<int>(reinterpret_cast<INT_PTR>(m_typedName.c_str())),
                         AXV_CALLBACK_NAME_CHANGED);
            // Returning here keeps a typed name from also reaching the general handling of a
            // changed choice.
            return;
        }
        ReportingDialog<Interface>::OnUserCommand(control, code);
    }
    ULONG Board() const { return m_board; }

private:
    // The name it was given, else the name of the board's current settings set.
    void ShowName() {
        // Before OnInitDialog there is no box to write to. The setters have already stored their
        // values by then, and OnInitDialog calls this again to show them.
        if (!this->m_editSettingsName.m_hWnd)
            return;
        const std::string name = m_name ? *m_name : CurrentSettingsName(m_board);
        // SetWindowText makes the edit box send EN_CHANGE. Outside Show, that would be reported as
        // a name the user typed.
        this->Show([&] { this->m_editSettingsName.SetWindowText(name.c_str()); });
    }

    // The board used for the stored name, the settings type and the commit. It is 0 until
    // SetBoardID is called.
    ULONG m_board = 0;
    // Empty means that the stored name is shown, while a value, even an empty string, is shown as
    // given.
    std::optional<std::string> m_name;
    // Backs the pointer given to the callback. ShowName does not read it.
    std::string m_typedName;
};

// Adds the type of settings to the common settings-set dialog. The type is not passed in: it is
// worked out from the class of the board's current set each time it is shown.
class LogicalSettingsDialog : public SettingsSetDialog<CLogicalSettingsDlg> {
public:
    LogicalSettingsDialog() : SettingsSetDialog("CLogicalSettingsDlg") {}
    void SetSettingsType() override {
        Record("SetSettingsType");
        ShowSettingsType();
    }
    BOOL OnInitDialog() override {
        // The base version attaches the name box and, through AttachLines, the six separator lines
        // before the type is filled in.
        SettingsSetDialog::OnInitDialog();
        ShowSettingsType();
        return TRUE;
    }

private:
    void AttachLines() override {
        const std::pair<CStatic*, int> lines[] = {{&m_line1, IDC_AXV_LINE_1}, {&m_line2, IDC_AXV_LINE_2},
                                                  {&m_line3, IDC_AXV_LINE_3}, {&m_line4, IDC_AXV_LINE_4},
                                                  {&m_line5, IDC_AXV_LINE_5}, {&m_line6, IDC_AXV_LINE_6}};
        for (const auto& [line, id] : lines)
            AttachControl(*line, id, this);
    }
    void ShowSettingsType() {
        // Without a window nothing is written, and OnInitDialog shows the type later. SetBoardID
        // does not come here, so a board changed afterwards needs SetSettingsType.
        if (m_hWnd)
            Show([&] { SetControlText(m_hWnd, IDC_AXV_SETTINGS_TYPE, SettingsTypeOf(Board())); });
    }
};

// The check boxes mirror m_checks, which holds their state even while there is no window. Program
// changes go from the array to the boxes through ShowChecks, and the user's clicks go from the
// boxes to the array through OnUserCommand.
class InitializationPreferencesDialog : public SettingsSetDialog<InitializationPropertiesDlg> {
public:
    InitializationPreferencesDialog() : SettingsSetDialog("InitializationPropertiesDlg") {}
    // Writes the kept states to the boxes again, without reading anything from the settings store.
    void Refresh() override {
        Record("Refresh");
        ShowChecks();
    }
    // Every group is initialized, and none of the other options is chosen.
    void ResetToDefaults() override {
        Record("ResetToDefaults");
        // Clearing everything first leaves the options after the "all groups" entry off, and the
        // lines below then turn on the groups and that entry.
        m_checks.fill(false);
        for (int i = 0; i < kAxvInitializationGroups; ++i)
            m_checks[static_cast<size_t>(i)] = true;
        m_checks[kAxvInitializationGroups] = true;
        ShowChecks();
        // Changes made through ShowChecks are not reported, so the reset has to report itself. The
        // callback runs after the array and the boxes have their new states.
        Report(0, AXV_CALLBACK_ITEM_CHANGED);
    }
    BOOL OnInitDialog() override {
        SettingsSetDialog::OnInitDialog();
        ShowChecks();
        return TRUE;
    }

private:
    // One entry for each group, one for "all groups" and one for each other option, in the order
    // of the control ids.
    static constexpr size_t kChecks = kAxvInitializationGroups + 1 + kAxvInitializationOptions;

    void AttachLines() override {
        AttachControl(m_line1, IDC_AXV_LINE_1, this);
        AttachControl(m_line2, IDC_AXV_LINE_2, this);
        AttachControl(m_line3, IDC_AXV_LINE_3, this);
    }
    void ShowChecks() {
        if (!m_hWnd)
            return;
        Show([&] {
            // The position in the array is the distance from IDC_AXV_FIRST_GROUP, so the ids must
            // stay consecutive: 1301 is entry 0, 1309 ("all groups") is entry 8 and 1310, the
            // first option, is entry 9.
            for (size_t i = 0; i < kChecks; ++i)
                ::SendMessageA(::GetDlgItem(m_hWnd, IDC_AXV_FIRST_GROUP + static_cast<int>(i)), BM_SETCHECK,
                               m_checks[i] ? BST_CHECKED : BST_UNCHECKED, 0);
        });
    }
    void OnUserCommand(int control, UINT code) override {
        // Control 1305 gives index 4. A control with a lower id than the first group gives a
        // negative index, which must be ruled out before the cast to size_t would turn it into a
        // huge number.
        const int index = control - IDC_AXV_FIRST_GROUP;
        if (code == BN_CLICKED && index >= 0 && static_cast<size_t>(index) < kChecks)
            m_checks[static_cast<size_t>(index)] =
                ::SendMessageA(::GetDlgItem(m_hWnd, control), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The report comes after m_checks has taken the box's new state, so a callback that calls
        // Refresh does not undo the click.
        SettingsSetDialog::OnUserCommand(control, code);
    }

    // The nine leading values cover the group ids 1301 to 1308 and "all groups" at 1309, and the
    // remaining entries start as false. This is the state ResetToDefaults sets, so change the two
    // together.
    std::array<bool, kChecks> m_checks{true, true, true, true, true, true, true, true, true};
};

// The operations of this dialog are recorded and leave its list as it is. The list control is
// attached when the window is initialized.
class CoordinateSpaceDialog : public PageDialog<CCoordinateSpaceDlg> {
public:
    CoordinateSpaceDialog() : PageDialog("CCoordinateSpaceDlg") {}
    void SetBoardID(BYTE boardId) override { Record("SetBoardID", std::to_string(boardId)); }
    void OnApplyChanges() override { Record("OnApplyChanges"); }
    void Refresh() override { Record("Refresh"); }
    void ResetToDefaults() override { Record("ResetToDefaults"); }
    void AddAxisToCoordinateSpace() override { Record("AddAxisToCoordinateSpace"); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(m_vectorSpaces, IDC_AXV_VECTOR_SPACES, this);
        return TRUE;
    }
};

// The phases of the find-reference sequence, each a branch of the tree; references go below them.
class FindReferenceDialog : public PageDialog<FindReferenceSettingsDlg> {
public:
    FindReferenceDialog() : PageDialog("FindReferenceSettingsDlg") {}
    void SetBoardID(ULONG boardId) override { Record("SetBoardID", std::to_string(boardId)); }
    void SetDisplayedName() override { Record("SetDisplayedName"); }
    void OnApplyChanges(ULONG toAllAxes) override { Record("OnApplyChanges", std::to_string(toAllAxes)); }
    void Refresh() override { Record("Refresh"); }
    void ResetToDefaults() override { Record("ResetToDefaults"); }
    void RefreshOnAxesChanged() override { Record("RefreshOnAxesChanged"); }
    // Below the selected phase, or the first.
    void AddReference() override {
        Record("AddReference");
        // The tree has to be attached by OnInitDialog before this is called.
        HTREEITEM phase = m_sequence.GetSelectedItem();
        // A selected item with a parent is a reference, and its parent is the phase. One step up
        // is enough because references are inserted only below phases: with a reference under
        // "Index" selected, the new one also goes under "Index".
        if (phase && m_sequence.GetParentItem(phase))
            phase = m_sequence.GetParentItem(phase);
        // With nothing selected, the first root item is taken, which is "Home".
        if (!phase)
            phase = m_sequence.GetRootItem();
        if (phase)
            m_sequence.InsertItem("Reference", phase);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(m_sequence, IDC_AXV_SEQUENCE_TREE, this);
        // Inserted without a parent, these become root items in this order. The order matters to
        // AddReference, which falls back to the first of them.
        for (const char* phase : {"Home", "Index", "Forward Limit", "Reverse Limit", "Center"})
            m_sequence.InsertItem(phase);
        return TRUE;
    }
};

// A list of what the driver reports: property and value rows.
template <class Interface> class DeviceListDialog : public PageDialog<Interface> {
public:
    // The columns must exist before ShowRows, which writes each value into column 1.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        AttachControl(this->m_list, IDC_AXV_DEVICE_LIST, this);
        this->m_list.InsertColumn(0, "Property", LVCFMT_LEFT, 160);
        this->m_list.InsertColumn(1, "Value", LVCFMT_LEFT, 240);
        ShowRows();
        return TRUE;
    }

protected:
    using PageDialog<Interface>::PageDialog;
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // Called only for a board that was found. The reference is good for the length of the call, so
    // the rows hold their own strings.
    virtual Rows RowsOf(const standin::driver::Board& board) const = 0;
    // Builds the whole list again from a fresh query of the driver, so calling it after any change
    // of board or axis is enough to bring the view up to date.
    void ShowRows() {
        // The setters may be called before the window exists. They store their values, and
        // OnInitDialog shows the rows later.
        if (!this->m_list.m_hWnd)
            return;
        this->m_list.DeleteAllItems();
        std::optional<standin::driver::Board> board = standin::driver::FindBoard(static_cast<int>(m_board));
        // A board that is not found gives a single row in place of the list, for board 5 "Board 5"
        // and "does not answer".
        const Rows rows =
            board ? RowsOf(*board) : Rows{{"Board " + std::to_string(m_board), "does not answer"}};
        for (size_t i = 0; i < rows.size(); ++i) {
            // The row number that the list returns is used for the value, so property and value
            // stay in one row even if the list places the item elsewhere.
            const int row = this->m_list.InsertItem(static_cast<int>(i), rows[i].first.c_str());
            this->m_list.SetItemText(row, 1, rows[i].second.c_str());
        }
    }
    // Set by the SetBoardID of the derived dialogs, which then call ShowRows.
    ULONG m_board = 0;
};

// Shows the properties of a board and, once an axis is set, those of the axis. Each setter
// rebuilds the list, so board and axis may be set in either order.
class GeneralDialog : public DeviceListDialog<CGeneralPropPage> {
public:
    GeneralDialog() : DeviceListDialog("CGeneralPropPage") {}
    void SetBoardID(ULONG boardId) override {
        Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
        ShowRows();
    }
    void SetAxisNumber(ULONG axis) override {
        Record("SetAxisNumber", std::to_string(axis));
        m_axis = axis;
        ShowRows();
    }
    void RefreshView() override {
        Record("RefreshView");
        ShowRows();
    }

private:
    Rows RowsOf(const standin::driver::Board& board) const override {
        // ModelName looks the board up once more by its number, so a board without a name still
        // shows as "Board" and its number.
        Rows rows = {{"Model", ModelName(m_board)},
                     {"Board ID", std::to_string(board.id)},
                     {"Board type", std::to_string(board.type)},
                     {"Driver family", std::to_string(board.family)},
                     {"Axes", std::to_string(standin::driver::AxisCount(board))},
                     {"Virtual board", board.isVirtual ? "yes" : "no"}};
        // Axis 0 stands for the board as a whole, so the rows end here.
        if (m_axis == 0)
            return rows;
        rows.push_back({"Axis", std::to_string(m_axis)});
        // Each drive on the axis adds a row of its own, so a drive of type 1 with ID 3 ends in
        // "(type 1, ID 3)". An axis without a drive shows only its number.
        for (const standin::driver::Drive& drive : board.drives)
            if (drive.axis == static_cast<int>(m_axis))
                rows.push_back({"Drive", drive.name + " (type " + std::to_string(drive.type) + ", ID " +
                                             std::to_string(drive.id) + ")"});
        return rows;
    }

    ULONG m_axis = 0;
};

class MemoryUsageDialog : public DeviceListDialog<CMemoryUsageDlg> {
public:
    MemoryUsageDialog() : DeviceListDialog("CMemoryUsageDlg") {}
    // The id arrives as a BYTE, so this dialog can be given only boards 0 to 255.
    void SetBoardID(BYTE boardId) override {
        Record("SetBoardID", std::to_string(boardId));
        m_board = boardId;
        ShowRows();
    }

private:
    Rows RowsOf(const standin::driver::Board& board) const override {
        return {{"Onboard memory manager", board.memoryManager ? "present" : "not present"}};
    }
};

// A device dialog with its board ID in its public member and the rules its page stretches.
template <class Interface> class BoardDialog : public ReportingDialog<Interface> {
public:
    // The page must fill in m_boardId before the window is created: it is read while the window is
    // initialized, and a later change does not alter what is shown.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        this->Record("OnInitDialog", std::to_string(this->m_boardId));
        SetControlText(this->m_hWnd, IDC_AXV_MODEL_NAME, ModelName(this->m_boardId));
        AttachRules();
        return TRUE;
    }

protected:
    using ReportingDialog<Interface>::ReportingDialog;
    // Called from OnInitDialog once the controls exist. Each derived dialog attaches the rules
    // that its template carries.
    virtual void AttachRules() = 0;
};

class CommStatusDialog : public BoardDialog<CCommStatus> {
public:
    CommStatusDialog() : BoardDialog("CCommStatus") {}
    BOOL OnInitDialog() override {
        BoardDialog::OnInitDialog();
        std::optional<standin::driver::Board> board = standin::driver::FindBoard(static_cast<int>(m_boardId));
        // For a board that is not found, the status lines keep the text of the template.
        if (board) {
            char text[64];
            // The value is padded to at least four digits, so 0x2A is shown as "Status register
            // 0x002A".
            std::snprintf(text, sizeof text, "Status register 0x%04X", board->statusRegister);
            SetControlText(m_hWnd, IDC_AXV_FIRST_STATUS_LINE, text);
            // The status lines have consecutive ids, so this is the second one, 1242.
            SetControlText(m_hWnd, IDC_AXV_FIRST_STATUS_LINE + 1,
                           "Axes: " + std::to_string(standin::driver::AxisCount(*board)));
        }
        return TRUE;
    }

private:
    void AttachRules() override {
        AttachControl(m_rule1, IDC_AXV_RULE_1, this);
        AttachControl(m_rule2, IDC_AXV_RULE_2, this);
        AttachControl(m_rule3, IDC_AXV_RULE_3, this);
    }
};

class CANopenSettingsDialog : public BoardDialog<CCANopenSettings> {
public:
    CANopenSettingsDialog() : BoardDialog("CCANopenSettings") {}
    BOOL OnInitDialog() override {
        BoardDialog::OnInitDialog();
        // Each control id with its choices in display order. The first of each becomes the
        // selection, so changing the order changes what the dialog starts with.
        const std::pair<int, std::vector<const char*>> lists[] = {
            {IDC_AXV_DRIVE_VENDOR, {"Brevantis", "Other vendor"}},
            {IDC_AXV_BAUD_RATE, {"125 kbit/s", "250 kbit/s", "500 kbit/s", "1 Mbit/s"}},
            {IDC_AXV_INTERFACE, {"CAN 1", "CAN 2"}}};
        // Filling the lists and setting the option button run inside Show, so that opening the
        // dialog does not report a choice the user never made.
        Show([&] {
            for (const auto& [id, texts] : lists) {
                HWND list = ::GetDlgItem(m_hWnd, id);
                for (const char* text : texts)
                    ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
                ::SendMessageA(list, CB_SETCURSEL, 0, 0);
            }
            ::SendMessageA(::GetDlgItem(m_hWnd, IDC_AXV_EXTENDED_NO), BM_SETCHECK, BST_CHECKED, 0);
        });
        return TRUE;
    }

private:
    void AttachRules() override {
        AttachControl(m_rule1, IDC_AXV_RULE_1, this);
        AttachControl(m_rule2, IDC_AXV_RULE_2, this);
    }
};

} // namespace

} // namespace axivaneconfig

using namespace axivaneconfig;

// This and the factories below only construct the object. The parent argument is not used, the
// window is created by a later call, and nothing here keeps or deletes the object, so its lifetime
// is up to the caller.
extern "C" CLogicalSettingsDlg* WINAPI CLogicalSettingsDlg_New(CWnd*) {
    return new LogicalSettingsDialog();
}
extern "C" InitializationPropertiesDlg* WINAPI InitializationPropertiesDlg_New(CWnd*) {
    return new InitializationPreferencesDialog();
}
extern "C" CCoordinateSpaceDlg* WINAPI CCoordinateSpaceDlg_New(CWnd*) {
    return new CoordinateSpaceDialog();
}
extern "C" FindReferenceSettingsDlg* WINAPI FindReferenceSettingsDlg_New(CWnd*) {
    return new FindReferenceDialog();
}
extern "C" CGeneralPropPage* WINAPI CGeneralPropPage_New(CWnd*) {
    return new GeneralDialog();
}
extern "C" CMemoryUsageDlg* WINAPI CMemoryUsageDlg_New(CWnd*) {
    return new MemoryUsageDialog();
}
// For this dialog and the CANopen one, the caller sets m_boardId on the returned object before
// creating the window.
extern "C" CCommStatus* WINAPI CCommStatus_New(CWnd*) {
    return new CommStatusDialog();
}
extern "C" CCANopenSettings* WINAPI CCANopenSettings_New(CWnd*) {
    return new CANopenSettingsDialog();
}
