// The cost of Ombrio showing the whole motion tree of a machine through the module's provider, as the
// host does: every node's items, their names, icons, help, states, menus and toolbars, and their
// children. The machine has 4 or 32 plug-in controllers, each with one settings set of 8 axes as the
// store makes it, each axis with its settings, containers and instances. The cost per item should be
// about the same at both sizes. The lines the tree prints are counted, for the cost of a line.
#include "demo_configuration.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/driver.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <ostream>
#include <streambuf>

namespace {

namespace driver = standin::driver;

constexpr ULONG kQ658Type = 34;
constexpr GUID kQ658Controller = standin::GuidFromText("{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}");
constexpr GUID kQ65xSettings = standin::GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kBoardId = 0x58C00015;
constexpr ULONG kBoardType = 0x58C00013;
constexpr ULONG kAxes = 0x58C0001C;
constexpr ULONG kCurrentSettings = 0x20C00014;

// Keeps nothing of what is written to it but the count of its lines.
class LineCounter : public std::streambuf {
public:
    size_t lines = 0;

protected:
    int_type overflow(int_type c) override {
        lines += c == '\n';
        return c;
    }
    // Counted with memchr, so that the counting weighs next to nothing beside the tree.
    std::streamsize xsputn(const char* text, std::streamsize length) override {
        const char* end = text + length;
        for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at)
            ++lines;
        return length;
    }
};

driver::Machine MachineOf(int controllers) {
    driver::Machine machine;
    for (int id = 1; id <= controllers; ++id) {
        driver::Board board{.id = id, .type = kQ658Type, .name = "Board " + std::to_string(id)};
        for (int axis = 1; axis <= 8; ++axis)
            board.axes.push_back({.number = axis});
        machine.boards.push_back(board);
    }
    return machine;
}

// Each board's controller with its current settings set, which the store fills with its 8 axes.
bool StoreControllers(const driver::Machine& machine) {
    standin::store::Builder local;
    for (const driver::Board& board : machine.boards) {
        const GUID controller = local.Add(kQ658Controller, {{kName, board.name},
                                                            {kBoardId, std::to_string(board.id)},
                                                            {kBoardType, std::to_string(board.type)},
                                                            {kAxes, std::to_string(board.axes.size())}});
        const GUID settings = local.Add(kQ65xSettings, {{kName, "Default"}});
        local.Link(controller, settings);
        local.Reference(controller, kCurrentSettings, settings);
    }
    return SUCCEEDED(local.Commit());
}

void ShowTree(benchmark::State& state) {
    standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg"));
    standin::store::Reset();
    standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    const driver::Machine machine = MachineOf(static_cast<int>(state.range(0)));
    if (!driver::SetUpMachine(machine) || !StoreControllers(machine)) {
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
    LineCounter counter;
    std::ostream printed(&counter);
    ombrio::NodeTree tree(printed);
    tree.SetConfiguration(configuration);
    session.Site().SetTree(&tree);
    session.Host().SetTree(&tree);
    size_t items = 0, lines = 0;
    for (auto _ : state) {
        const size_t linesBefore = counter.lines;
        tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
        items = tree.ItemCount();
        lines = counter.lines - linesBefore;
        tree.Clear();
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
