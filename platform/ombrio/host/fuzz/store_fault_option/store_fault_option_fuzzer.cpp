// The text of a --store-fault option, as the host hands it on: a refused text is refused with a
// reason, and an accepted one names an operation of the store.
#include "fuzz_input.h"

#include "fault_options.h"

#include <standin/store.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzing::ArgumentText(data, size);
    std::string error;
    if (ombrio::InjectStoreFault(text, &error)) {
        fuzzing::Require(standin::store::IsMethod(text.substr(0, text.find('='))),
                         "an accepted fault names no operation of the store");
        standin::store::ClearFaults();
        return 0;
    }
    fuzzing::Require(!error.empty(), "a refused store fault gives no reason");
    return 0;
}
