// The installation's registry file, loaded as the host loads registry.reg when it starts: a refusal
// names the file, its line and what is wrong, and nothing beside the file is written.
#include "fuzz_input.h"

#include <standin/advapi32.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::ClearRegistry();
    std::string error;
    bool loaded = false;
    std::string path;
    {
        const fuzzing::InputFile input(data, size, "registry.reg");
        path = input.WindowsPath();
        loaded = standin::LoadRegistryFile(path, &error);
    }
    fuzzing::Require(loaded || (error.rfind(path + ":", 0) == 0 && error.size() > path.size() + 2),
                     "a refused registry file's reason does not name the file and what is wrong: " + error);
    return 0;
}
