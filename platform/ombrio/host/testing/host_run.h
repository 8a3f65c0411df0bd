// The staged host run as a user runs it, for the tests that reach the module end to end: its exit
// status and its standard output and error together. A run that does not end in two minutes is stopped.
#pragma once

#include <string>
#include <vector>

namespace host_testing {

struct HostRun {
    int status; // -1 when the host did not end by itself
    std::string output;
};

// The argument in single quotes for the shell, each quote in it closed, escaped and opened again.
inline std::string Quoted(const std::string& argument) {
    std::string quoted(1, '\'');
    for (char c : argument)
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    quoted.push_back('\'');
    return quoted;
}

// The host program at `host` with the arguments, in `folder` when one is given, its standard input read
// from the file `input` (none when empty).
HostRun RunHost(const std::string& host, const std::vector<std::string>& arguments,
                const std::string& folder = std::string(), const std::string& input = std::string());

} // namespace host_testing
