// The file dialogs: shown to the responder, whose answer is the path the user chose.
#include <commdlg.h>
#include <standin/responder.h>

#include <cstring>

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

BOOL Choose(LPOPENFILENAMEA ofn, standin::PromptKind kind) {
    lastError = 0;
    standin::Prompt prompt{kind,       ofn->hwndOwner,
                           {},         ofn->lpstrTitle ? ofn->lpstrTitle : "",
                           ofn->Flags, ofn->lpstrFile ? ofn->lpstrFile : ""};
    prompt.directory = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    prompt.filter = FilterText(ofn->lpstrFilter);
    prompt.extension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    const standin::Answer answer = standin::Ask(prompt);
    if (answer.result != IDOK)
        return FALSE;
    const std::string path = WithDefaultExtension(answer.text, ofn->lpstrDefExt);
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
