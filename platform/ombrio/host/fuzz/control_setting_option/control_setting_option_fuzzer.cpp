// The text of a --set option, as the host reads it from its command line: a refused text is refused
// with a reason; an accepted one keeps, after its '=', the value typed, and names a control the
// dialog templates can hold.
#include "fuzz_input.h"

#include "control_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzing::ArgumentText(data, size);
    ombrio::ControlSetting setting;
    std::string problem;
    if (!ombrio::ParseControlSetting(text, setting, problem)) {
        fuzzing::Require(!problem.empty(), "a refused --set gives no reason");
        return 0;
    }
    const std::string typed = "=" + setting.value;
    fuzzing::Require(setting.control <= ombrio::kHighestControlId, "an accepted --set names no control id");
    fuzzing::Require(text.size() >= typed.size() &&
                         text.compare(text.size() - typed.size(), typed.size(), typed) == 0,
                     "an accepted --set does not keep the value typed after its '='");
    fuzzing::Require(setting.page.empty() ||
                         text.compare(0, setting.page.size() + 1, setting.page + ":") == 0,
                     "an accepted --set names a page that its text does not begin with");
    return 0;
}
