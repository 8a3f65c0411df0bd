// The staged host run as a user runs it, for the tests that reach the module end to end: its exit
// status and its standard output and error together. A run that does not end in two minutes is stopped.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace host_testing {

struct HostRun {
    int status;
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

// The host program at `host` with the arguments and no standard input.
inline HostRun RunHost(const std::string& host, const std::vector<std::string>& arguments) {
    std::string command = "timeout 120 ";
    command += Quoted(host);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += Quoted(argument);
    }
    command += " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot start the host"};
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace host_testing
