/*
 * Builds one shell command from the quoted host path and arguments, runs it through a pipe and
 * collects its output and exit status.
 */
#include "host_run.h"

#include <cstdio>
#include <sys/wait.h>

namespace host_testing {

HostRun RunHost(const std::string& host, const std::vector<std::string>& arguments, const std::string& folder,
                const std::string& input) {
    std::string command;
    if (!folder.empty())
        command.append("cd ").append(Quoted(folder)).append(" && exec ");
    command.append("timeout 120 ").append(Quoted(host));
    for (const std::string& argument : arguments)
        command.append(" ").append(Quoted(argument));
    command.append(" <").append(input.empty() ? std::string("/dev/null") : Quoted(input)).append(" 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "cannot start the host"};
    std::string output;
    char chunk[4096];
    size_t n;
    // Reads to the end of the output before pclose waits, as a host blocked on a full pipe would
    // never exit.
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace host_testing
