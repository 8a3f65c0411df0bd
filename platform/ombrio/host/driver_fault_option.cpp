/*
 * Turns a fault text into a standin::Fault by splitting it at the first equals sign and then at
 * commas, and hands it to the driver only after the last part has been accepted. A refusal on the
 * way returns false and leaves the driver as it was.
 */
#include "driver_fault_option.h"

#include <standin/driver.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace ombrio {

namespace {

bool Number(const std::string& text, long long lowest, long long highest, long long& value) {
    // strtoll reports overflow through errno but does not clear it on success, so an earlier error
    // would otherwise count against this number. Base 0 accepts "0x10" as 16 and "010" as 8.
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && !*end && errno == 0 && value >= lowest && value <= highest;
}

bool Refuse(std::string* error, const std::string& what) {
    if (error)
        *error = what;
    return false;
}

} // namespace

bool InjectDriverFault(const std::string& text, std::string* error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return Refuse(error, "\"" + text + "\" is not FUNCTION=STATUS[,board=ID][,call=N][,every]");
    standin::Fault fault;
    fault.function = text.substr(0, equals);
    if (!standin::driver::IsFunction(fault.function))
        return Refuse(error, "\"" + fault.function + "\" is no function of the driver");
    std::istringstream rest(text.substr(equals + 1));
    std::string part;
    // With nothing after the equals sign the part stays empty, which Number refuses.
    std::getline(rest, part, ',');
    long long value = 0;
    if (!Number(part, LONG_MIN, -1, value))
        return Refuse(error, "\"" + part + "\" is no driver error status (a negative number)");
    fault.status = static_cast<LONG>(value);
    // An option given twice keeps its last value.
    while (std::getline(rest, part, ',')) {
        if (part == "every")
            fault.persistent = true;
        else if (part.rfind("board=", 0) == 0 && Number(part.substr(6), 0, 255, value))
            fault.board = static_cast<int>(value);
        else if (part.rfind("call=", 0) == 0 && Number(part.substr(5), 1, INT_MAX, value))
            fault.call = static_cast<int>(value);
        else
            return Refuse(error,
                          "\"" + part + "\" is none of board=ID (0 to 255), call=N (1 or more), every");
    }
    standin::driver::InjectFault(fault);
    return true;
}

} // namespace ombrio
