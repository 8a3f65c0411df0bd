// The cost of Ombrio showing the whole motion tree of a machine through the module's provider, as the
// host does: every node's items, their names, icons, help, states, menus and toolbars, and their
// children. The machine has 4 or 32 plug-in controllers of 8 axes, each axis a settings container of
// ten settings below the controller's current settings set: about 90 items per controller, about
// 3,000 at 32. The cost per item should be about the same at both sizes.
#include "demo_configuration.h"
#include "demo_machine.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <ostream>

namespace {

namespace driver = standin::driver;

driver::Machine MachineOf(int controllers) {
    driver::Machine machine;
    for (int id = 1; id <= controllers; ++id) {
        driver::Board board{.id = id, .type = 31, .name = "Board " + std::to_string(id)};
        for (int axis = 1; axis <= 8; ++axis)
            board.axes.push_back({.number = axis});
        machine.boards.push_back(board);
    }
    return machine;
}

void ShowTree(benchmark::State& state) {
    standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg"));
    standin::store::Reset();
    standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    const driver::Machine machine = MachineOf(static_cast<int>(state.range(0)));
    if (!driver::SetUpMachine(machine)) {
        state.SkipWithError("the machine is refused");
        return;
    }
    HMODULE storeLibrary = LoadLibraryA(standin::ToWindowsPath(STAGE_PATH "/Ombrio/obs.dll").c_str());
    std::ostream nowhere(nullptr);
    ombrio::ProviderSession session(standin::ToWindowsPath(MODULE_PATH), nowhere);
    IobsConfiguration* configuration = nullptr;
    if (!session.Start() || !(configuration = ombrio::OpenLocalConfiguration("", machine))) {
        state.SkipWithError("the module or the configuration cannot be had");
        return;
    }
    ombrio::NodeTree tree(nowhere);
    tree.SetConfiguration(configuration);
    session.Site().SetTree(&tree);
    session.Host().SetTree(&tree);
    size_t items = 0;
    for (auto _ : state) {
        tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
        items = tree.ItemCount();
        tree.Clear();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["per item"] = benchmark::Counter(static_cast<double>(items),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    session.Site().SetTree(nullptr);
    session.Host().SetTree(nullptr);
    tree.SetConfiguration(nullptr);
    configuration->Release();
    session.Stop();
    FreeLibrary(storeLibrary);
}
BENCHMARK(ShowTree)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
