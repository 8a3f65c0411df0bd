// The file dialogs: shown to the responder, whose answer is the path the user chose.
#include <commdlg.h>
#include <standin/responder.h>

#include <cstring>
#include <optional>

namespace {

thread_local DWORD lastError = 0;

// The filter as the framework writes it: "xml Files (*.xml)|*.xml|All Files (*.*)|*.*||".
std::string FilterText(LPCSTR filter) {
    std::string text;
    for (LPCSTR part = filter; part && *part; part += std::strlen(part) + 1)
        text += std::string(part) + "|";
    return filter ? text + "|" : text;
}

// A name without an extension gets the default one.
std::string WithDefaultExtension(std::string path, LPCSTR extension) {
    const size_t name = path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\') + 1;
    if (!extension || !*extension || path.find('.', name) != std::string::npos)
        return path;
    if (extension[0] != '.')
        path += '.';
    return path += extension;
}

// A path holds at most MAX_PATH - 1 characters.
bool TooLong(const std::string& path) {
    return path.size() >= MAX_PATH;
}

// Whether something is at the path (also a file that cannot be read).
bool Exists(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    const DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_PARAMETER;
}

// The dialog as the system shows it: its caption "Open" or "Save As" unless the caller gives one; a
// folder in the file name it starts with is the folder it starts in, and it shows the name alone; else
// it starts in the caller's initial folder.
standin::Prompt Shown(LPOPENFILENAMEA ofn, standin::PromptKind kind) {
    std::string title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    if (title.empty())
        title = kind == standin::PromptKind::SaveFile ? "Save As" : "Open";
    std::string name = ofn->lpstrFile ? ofn->lpstrFile : "";
    std::string folder = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) {
        // The root of a drive keeps its backslash.
        folder = name.substr(0, slash == 2 && name[1] == ':' ? slash + 1 : slash);
        name.erase(0, slash + 1);
    }
    standin::Prompt prompt{kind, ofn->hwndOwner, {}, title, ofn->Flags, name};
    prompt.directory = folder;
    return prompt;
}

// The dialog stays open until the user chooses a path it takes, or cancels: a path that is too long is
// refused with a message, and an existing file for saving, when the caller asks (OFN_OVERWRITEPROMPT),
// is replaced only once the user agrees.
std::optional<std::string> ChosenPath(LPOPENFILENAMEA ofn, standin::PromptKind kind) {
    const std::string title = Shown(ofn, kind).caption;
    for (;;) {
        standin::Prompt prompt = Shown(ofn, kind);
        prompt.filter = FilterText(ofn->lpstrFilter);
        prompt.extension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
        const standin::Answer answer = standin::Ask(prompt);
        if (answer.result != IDOK)
            return std::nullopt;
        const std::string path = WithDefaultExtension(answer.text, ofn->lpstrDefExt);
        if (TooLong(path)) {
            MessageBoxA(ofn->hwndOwner,
                        (path + "\nThe path is too long: it has " + std::to_string(path.size()) +
                         " characters, and a path holds at most " + std::to_string(MAX_PATH - 1) + ".")
                            .c_str(),
                        title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (kind == standin::PromptKind::SaveFile && (ofn->Flags & OFN_OVERWRITEPROMPT) && Exists(path) &&
            MessageBoxA(ofn->hwndOwner, (path + " already exists.\nDo you want to replace it?").c_str(),
                        "Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            continue;
        return path;
    }
}

BOOL Choose(LPOPENFILENAMEA ofn, standin::PromptKind kind) {
    lastError = 0;
    if (ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    const std::optional<std::string> chosen = ChosenPath(ofn, kind);
    if (!chosen)
        return FALSE;
    const std::string& path = *chosen;
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    const size_t slash = path.find_last_of('\\');
    ofn->nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = path.find_last_of('.');
    ofn->nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < ofn->nFileOffset ? path.size() : dot + 1);
    return TRUE;
}

} // namespace

extern "C" BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return Choose(lpofn, standin::PromptKind::OpenFile);
}

extern "C" BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return Choose(lpofn, standin::PromptKind::SaveFile);
}

extern "C" DWORD WINAPI CommDlgExtendedError() {
    return lastError;
}
