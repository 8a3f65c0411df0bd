// A configuration file, loaded as the host loads the local configuration from --configuration: a
// refused file gives the store's reason and leaves the configuration as it was; nothing is written.
#include "fuzz_input.h"

#include <standin/kernel32.h>
#include <standin/store.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool catalogue = [] {
        standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        return true;
    }();
    (void)catalogue;
    const size_t before = standin::store::ObjectCount(L"local");
    const fuzzing::InputFile input(data, size, "configuration.xml");
    if (SUCCEEDED(standin::store::BackWithFile(L"local", input.WindowsPath())))
        return 0;
    fuzzing::Require(!fuzzing::TakeErrorDescription().empty(),
                     "a refused configuration file gives no reason");
    fuzzing::Require(standin::store::ObjectCount(L"local") == before &&
                         !standin::store::HasPendingChanges(L"local"),
                     "a refused configuration file changed the configuration");
    return 0;
}
