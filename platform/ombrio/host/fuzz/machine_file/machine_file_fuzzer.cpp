// A machine file, set up as the host sets up --machine when it starts: a refused file gives the file,
// line and field of what is wrong; an accepted one puts each of its controllers into the driver.
#include "fuzz_input.h"

#include "demo_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::driver::Reset();
    const fuzzing::InputFile input(data, size, "machine.xml");
    std::string error;
    const std::optional<standin::driver::Machine> machine = ombrio::SetUpMachine(input.WindowsPath(), &error);
    if (!machine) {
        fuzzing::Require(!error.empty(), "a refused machine file gives no reason");
        return 0;
    }
    for (const standin::driver::Board& board : machine->boards)
        fuzzing::Require(standin::driver::FindBoard(board.id).has_value(),
                         "controller " + std::to_string(board.id) + " of the machine is not in the driver");
    return 0;
}
