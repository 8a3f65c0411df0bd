// The cost of opening a machine file as the host does at its start: reading it, setting up the driver
// and storing the machine into empty configurations. The files have 40 and 400 remote systems of 32
// controllers of 30 axes (400 is the most a file holds); the cost should grow with the file's size
// alone, about ten times from the first to the second.
#include "demo_machine.h"

#include <standin/kernel32.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

std::string MachineFileOf(int systems) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("machine-benchmark-" + std::to_string(systems) + ".xml"))
            .string();
    std::ofstream file(path);
    file << "<machine>\n";
    for (int system = 0; system < systems; ++system) {
        file << "  <system name=\"SYSTEM-" << system << "\">\n";
        for (int id = 1; id <= 32; ++id)
            file << "    <controller id=\"" << id << "\" type=\"31\" name=\"Board " << id
                 << "\" axes=\"30\"/>\n";
        file << "  </system>\n";
    }
    file << "</machine>\n";
    return standin::ToWindowsPath(path);
}

void OpenMachineFile(benchmark::State& state) {
    const std::string path = MachineFileOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        standin::store::Reset();
        standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        state.ResumeTiming();
        std::string error;
        const std::optional<standin::driver::Machine> machine = ombrio::SetUpMachine(path, &error);
        if (!machine || !ombrio::StoreMachine(*machine)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(standin::ToPosixPath(path)));
}
BENCHMARK(OpenMachineFile)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
