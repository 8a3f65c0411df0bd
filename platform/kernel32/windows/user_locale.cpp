// The Windows body of the user's locale: the program's own calls of GetUserDefaultLCID,
// GetUserDefaultLangID and GetSystemDefaultLCID answer the locale a test set, once one is set.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/program_imports.h>

#include <atomic>

namespace {

std::atomic<LCID> chosenLocale{0x409};

LCID WINAPI ChosenLocale() {
    return chosenLocale;
}

LANGID WINAPI ChosenLanguage() {
    return LANGIDFROMLCID(chosenLocale.load());
}

} // namespace

namespace standin {

void SetUserLocale(LCID lcid) {
    chosenLocale = lcid;
    static const bool redirected = [] {
        ReplaceProgramImport("kernel32.dll", "GetUserDefaultLCID", reinterpret_cast<FARPROC>(&ChosenLocale));
        ReplaceProgramImport("kernel32.dll", "GetSystemDefaultLCID",
                             reinterpret_cast<FARPROC>(&ChosenLocale));
        ReplaceProgramImport("kernel32.dll", "GetUserDefaultLangID",
                             reinterpret_cast<FARPROC>(&ChosenLanguage));
        return true;
    }();
    (void)redirected;
}

} // namespace standin
