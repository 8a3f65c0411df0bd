// The Windows host answers the system's real dialogs as a user does, as UI test tools drive windows:
// when a message box, a file dialog or one of the module's modal dialogs becomes active on the host's
// thread, the host reads what it shows (its caption, its text, its controls) into a prompt of the
// responder, which records it and gives the answer; the host then types and clicks the answer into the
// dialog. Nothing waits for a person. The dialog is read once its modal loop runs, from a timer of the
// thread, as the dialog has then been filled. The module's own dialogs and property sheets are windows
// of the MFC layer: a dialog's prompt names the template it was made from, and a property sheet shows
// its pages to the responder itself, so it is not answered here.
#include <windows.h>

#include <afxdlgs.h>
#include <commdlg.h>
#include <standin/dialog_prompts.h>
#include <standin/responder.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The system's controls of its dialogs: a message box's text and icon, the file dialogs' file types and
// file name.
constexpr int kMessageText = 0xFFFF;
constexpr int kMessageIcon = 0x0440;           // stc1
constexpr int kLastMessageBoxButton = 11;      // IDCONTINUE
constexpr int kFileTypes = 0x0470;             // cmb1
constexpr int kFileName = 0x047C;              // cmb13
constexpr int kOldFileName = 0x0480;           // edt1
constexpr UINT kGetFolderPath = WM_USER + 102; // CDM_GETFOLDERPATH

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsDialog(HWND hwnd) {
    char name[16] = {};
    return GetClassNameA(hwnd, name, sizeof name) && std::string(name) == "#32770";
}

// A property sheet of the MFC layer shows its pages to the responder itself.
bool IsPropertySheet(HWND window) {
    return dynamic_cast<const CPropertySheet*>(CWnd::FromHandlePermanent(window)) != nullptr;
}

bool Shown(HWND control) {
    return control && IsWindowVisible(control);
}

// A message box is its text (a static of the id 0xFFFF), its icon and its buttons, nothing else.
bool IsMessageBox(HWND dialog) {
    if (!GetDlgItem(dialog, kMessageText))
        return false;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id != kMessageText && id != kMessageIcon && (id < IDOK || id > kLastMessageBoxButton))
            return false;
    }
    return true;
}

HWND FileNameField(HWND dialog) {
    HWND field = GetDlgItem(dialog, kFileName);
    return field ? field : GetDlgItem(dialog, kOldFileName);
}

bool IsFileDialog(HWND dialog) {
    return GetDlgItem(dialog, kFileTypes) && FileNameField(dialog);
}

// The MB_ type of the buttons a message box shows, and the buttons in the order it shows them.
struct Buttons {
    UINT type;
    std::vector<int> ids;
};

Buttons MessageBoxButtons(HWND dialog) {
    const auto has = [dialog](int button) { return Shown(GetDlgItem(dialog, button)); };
    if (has(IDABORT))
        return {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}};
    if (has(IDYES))
        return has(IDCANCEL) ? Buttons{MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}}
                             : Buttons{MB_YESNO, {IDYES, IDNO}};
    if (has(IDRETRY))
        return {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}};
    return has(IDCANCEL) ? Buttons{MB_OKCANCEL, {IDOK, IDCANCEL}} : Buttons{MB_OK, {IDOK}};
}

// The MB_ICON value of the system icon the box shows, 0 for none.
UINT MessageBoxIcon(HWND dialog) {
    HWND icon = GetDlgItem(dialog, kMessageIcon);
    if (!Shown(icon))
        return 0;
    const auto shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
    const std::pair<LPCSTR, UINT> icons[] = {{IDI_HAND, MB_ICONHAND},
                                             {IDI_QUESTION, MB_ICONQUESTION},
                                             {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                                             {IDI_ASTERISK, MB_ICONASTERISK}};
    for (const auto& [name, value] : icons)
        if (shown && shown == LoadIconA(nullptr, name))
            return value;
    return 0;
}

// The MB_DEFBUTTON value of the box's default button, the one drawn as the default (Wine's message box
// leaves the dialog's default id at IDOK whichever button that is).
UINT DefaultButton(HWND dialog, const Buttons& buttons) {
    for (size_t i = 0; i < buttons.ids.size(); ++i)
        if ((GetWindowLongA(GetDlgItem(dialog, buttons.ids[i]), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return static_cast<UINT>(i) * MB_DEFBUTTON2;
    return 0;
}

// The style a message box was shown with, as far as its window shows it: its buttons, its icon and
// its default button.
UINT MessageBoxStyle(HWND dialog) {
    const Buttons buttons = MessageBoxButtons(dialog);
    return buttons.type | MessageBoxIcon(dialog) | DefaultButton(dialog, buttons);
}

void AnswerMessageBox(HWND dialog) {
    standin::Prompt prompt{standin::PromptKind::MessageBox,
                           GetWindow(dialog, GW_OWNER),
                           TextOf(GetDlgItem(dialog, kMessageText)),
                           TextOf(dialog),
                           MessageBoxStyle(dialog),
                           {}};
    prompt.window = dialog;
    standin::PressDialogButton(dialog, standin::Ask(prompt).result);
}

// The file types the dialog offers, as a filter of their descriptions (the dialog shows no patterns).
std::string OfferedTypes(HWND dialog) {
    HWND types = GetDlgItem(dialog, kFileTypes);
    std::string filter;
    const LRESULT count = SendMessageA(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(SendMessageA(types, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
        text.resize(
            static_cast<size_t>(SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        filter += text + "||";
    }
    return filter + "|";
}

void AnswerFileDialog(HWND dialog) {
    std::string ok = TextOf(GetDlgItem(dialog, IDOK));
    ok.erase(std::remove(ok.begin(), ok.end(), '&'), ok.end());
    char folder[MAX_PATH] = {};
    SendMessageA(dialog, kGetFolderPath, sizeof folder, reinterpret_cast<LPARAM>(folder));
    HWND name = FileNameField(dialog);
    standin::Prompt prompt{ok == "Save" ? standin::PromptKind::SaveFile : standin::PromptKind::OpenFile,
                           GetWindow(dialog, GW_OWNER),
                           {},
                           TextOf(dialog),
                           0,
                           TextOf(name)};
    prompt.directory = folder;
    prompt.filter = OfferedTypes(dialog);
    prompt.window = dialog;
    standin::Answer answer = standin::Ask(prompt);
    // Windows takes '/' as a separator of a path, but the dialog's name field refuses it: the path is
    // typed with backslashes.
    std::replace(answer.text.begin(), answer.text.end(), '/', '\\');
    if (answer.result == IDOK)
        SetWindowTextA(name, answer.text.c_str());
    standin::PressDialogButton(dialog, answer.result);
}

// A dialog of the MFC layer names its template.
void AnswerDialog(HWND dialog) {
    standin::Prompt prompt = standin::DialogPrompt(dialog);
    if (const auto* object = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(dialog)))
        prompt.style = object->m_nIDTemplate;
    standin::PressDialogButton(dialog, standin::Ask(prompt).result);
}

void Answer(HWND dialog) {
    if (IsMessageBox(dialog))
        AnswerMessageBox(dialog);
    else if (IsFileDialog(dialog))
        AnswerFileDialog(dialog);
    else {
        const size_t unexpected = standin::UnexpectedPromptCount();
        AnswerDialog(dialog);
        // A dialog that the answer does not end is cancelled, as the stand-in's modal dialogs are.
        if (standin::UnexpectedPromptCount() != unexpected && IsWindow(dialog) && IsWindowVisible(dialog))
            standin::PressDialogButton(dialog, IDCANCEL);
    }
}

// The dialogs that became active and wait for their answer, the latest last.
std::vector<HWND>& Waiting() {
    static std::vector<HWND> waiting;
    return waiting;
}

// Answers the latest dialog still shown and enabled; the answer may show further dialogs, which wait
// for the next tick.
void CALLBACK AnswerWaitingDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    while (!Waiting().empty()) {
        HWND dialog = Waiting().back();
        Waiting().pop_back();
        if (IsWindow(dialog) && IsWindowVisible(dialog) && IsWindowEnabled(dialog)) {
            Answer(dialog);
            return;
        }
    }
}

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    // The window activated next may be another program's (when this thread's active window goes away,
    // the system activates the next window on the desktop): only this thread's own dialogs are answered.
    if (code == HCBT_ACTIVATE && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() &&
        IsDialog(window) && !(GetWindowLongA(window, GWL_STYLE) & WS_CHILD) && !IsPropertySheet(window) &&
        std::find(Waiting().begin(), Waiting().end(), window) == Waiting().end()) {
        Waiting().push_back(window);
        SetTimer(nullptr, 0, 0, AnswerWaitingDialog);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The host's thread watches for dialogs from its start.
const HHOOK watch = SetWindowsHookExA(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());

} // namespace
