// The text of a --driver-fault option, as the host hands it on: a refused text is refused with a
// reason, and an accepted one names a function of the driver.
#include "fuzz_input.h"

#include "fault_options.h"

#include <standin/driver.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzing::ArgumentText(data, size);
    std::string error;
    if (ombrio::InjectDriverFault(text, &error)) {
        fuzzing::Require(standin::driver::IsFunction(text.substr(0, text.find('='))),
                         "an accepted fault names no function of the driver");
        standin::driver::ClearFaults();
        return 0;
    }
    fuzzing::Require(!error.empty(), "a refused driver fault gives no reason");
    return 0;
}
