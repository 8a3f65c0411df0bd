/*
 * Runs a program through the shell under a time limit, gathering what it prints and how it ended.
 */
#include "program_run.h"

#include <cstdio>
#include <sys/wait.h>

namespace ombrio::testing {

namespace {

// Single quotes keep the shell from expanding anything; a quote inside closes, escapes and reopens
// them, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument)
        quoted.append(c == '\'' ? "'\\''" : std::string(1, c));
    return quoted.append("'");
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, int seconds) {
    // Built by appending: GCC 12 misreads a concatenation that starts with a literal at -O2.
    std::string command = std::string("cd ").append(Quoted(folder)).append(" && exec timeout ");
    command.append(std::to_string(seconds)).append(" ").append(Quoted(program));
    for (const std::string& argument : arguments)
        command.append(" ").append(Quoted(argument));
    // Standard error joins standard output in the pipe, in the order written.
    command.append(" </dev/null 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, std::string("cannot start ").append(program)};
    ProgramRun run;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, n);
    // Waits for the command; if cd failed, the program never ran and this is the shell's own
    // failing status.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace ombrio::testing
