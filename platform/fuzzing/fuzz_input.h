// What every fuzz target shares: the input as a file in a folder of its own, the checks that
// nothing beside it was written, and the check that a refusal carries its reason. A broken rule
// stops the process with a message, which the fuzzer keeps as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// The input written to a file named `name` in an otherwise empty folder, while the temporary folder
// (TMPDIR) is an empty folder of the process's own. Destroying it checks that the reader left the
// input as it was and wrote nothing beside it or in the temporary folder, then removes the input.
class InputFile {
public:
    InputFile(const uint8_t* data, size_t size, const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& PosixPath() const { return path_; }
    std::string WindowsPath() const;

private:
    std::string bytes_;
    std::string path_;
};

// A file of the target's own (the state it keeps between inputs), outside the folders checked.
std::string OwnFile(const std::string& name);

// The input as a text handed over as one command-line argument: up to its first zero byte.
std::string ArgumentText(const uint8_t* data, size_t size);

// Stops the process with `what` when the condition does not hold.
void Require(bool condition, const std::string& what);

// The description of the thread's error object in UTF-8 (characters past ASCII as '?'), which is
// taken; empty when there is none.
std::string TakeErrorDescription();

} // namespace fuzzing
