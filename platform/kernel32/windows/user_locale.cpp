// The Windows body of the user's locale: the program's own calls of GetUserDefaultLCID,
// GetUserDefaultLangID and GetSystemDefaultLCID answer the locale a test set, once one is set.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/program_imports.h>

#include <atomic>

namespace {

std::atomic<LCID> chosenLocale{0x409};

LCID ChosenLocale(decltype(&GetUserDefaultLCID)) {
    return chosenLocale;
}

LANGID ChosenLanguage(decltype(&GetUserDefaultLangID)) {
    return LANGIDFROMLCID(chosenLocale.load());
}

} // namespace

namespace standin {

void SetUserLocale(LCID lcid) {
    chosenLocale = lcid;
    static const bool redirected = [] {
        WatchProgramImport<"GetUserDefaultLCID", ChosenLocale>("kernel32.dll", &GetUserDefaultLCID);
        WatchProgramImport<"GetSystemDefaultLCID", ChosenLocale>("kernel32.dll", &GetSystemDefaultLCID);
        WatchProgramImport<"GetUserDefaultLangID", ChosenLanguage>("kernel32.dll", &GetUserDefaultLangID);
        return true;
    }();
    (void)redirected;
}

} // namespace standin
