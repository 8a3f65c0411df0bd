#include "program_run.h"

#include <cstdio>
#include <sys/wait.h>

namespace ombrio::testing {

namespace {

std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, int seconds) {
    std::string command =
        "cd " + Quoted(folder) + " && exec timeout " + std::to_string(seconds) + " " + Quoted(program);
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    FILE* pipe = popen((command + " </dev/null 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, "cannot start " + program};
    ProgramRun run;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace ombrio::testing
