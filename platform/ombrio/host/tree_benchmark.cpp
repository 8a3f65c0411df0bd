// The cost of Ombrio showing the whole motion tree of a machine through the module's provider, as the
// host does: every node's items, their names, icons, help, states, menus and toolbars, and their
// children. The machine has 4 or 32 plug-in controllers, each with one settings set of 8 axes as the
// store makes it, each axis with its settings, containers and instances. The cost per item should be
// about the same at both sizes: ShowTreeSideBySide times both in turns and reports their ratio. The
// lines the tree prints are counted, for the cost of a line.
#include "demo_configuration.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/driver.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/side_by_side.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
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

// A machine of that many controllers set up as the host sets it up, with its module loaded and the tree
// made; taken down whole when destroyed.
class ShownMachine {
public:
    explicit ShownMachine(int controllers) : machine_(MachineOf(controllers)) {
        standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg"));
        standin::store::Reset();
        standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        if (!driver::SetUpMachine(machine_) || !StoreControllers(machine_)) {
            refusal_ = "the machine is refused";
            return;
        }
        storeLibrary_ = LoadLibraryA(standin::ToWindowsPath(STAGE_PATH "/Ombrio/obs.dll").c_str());
        if (!session_.Start() || !(configuration_ = ombrio::OpenLocalConfiguration("", machine_))) {
            refusal_ = "the module or the configuration cannot be had";
            return;
        }
        tree_.SetConfiguration(configuration_);
        session_.Site().SetTree(&tree_);
        session_.Host().SetTree(&tree_);
    }
    ~ShownMachine() {
        session_.Site().SetTree(nullptr);
        session_.Host().SetTree(nullptr);
        tree_.SetConfiguration(nullptr);
        if (configuration_)
            configuration_->Release();
        session_.Stop();
        if (storeLibrary_)
            FreeLibrary(storeLibrary_);
    }
    ShownMachine(const ShownMachine&) = delete;
    ShownMachine& operator=(const ShownMachine&) = delete;

    // Why the machine cannot be shown; null when it can.
    const char* Refusal() const { return refusal_; }
    // Shows the whole tree and lets its items go, as a user who opens and closes it: answers the items
    // shown.
    size_t Show() {
        tree_.ShowOmbrioNode(session_.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
        const size_t items = tree_.ItemCount();
        tree_.Clear();
        return items;
    }
    size_t Lines() const { return counter_.lines; }

private:
    driver::Machine machine_;
    const char* refusal_ = nullptr;
    HMODULE storeLibrary_ = nullptr;
    std::ostream nowhere_{nullptr};
    ombrio::ProviderSession session_{standin::ToWindowsPath(MODULE_PATH), nowhere_};
    IobsConfiguration* configuration_ = nullptr;
    LineCounter counter_;
    std::ostream printed_{&counter_};
    ombrio::NodeTree tree_{printed_};
};

void ShowTree(benchmark::State& state) {
    ShownMachine shown(static_cast<int>(state.range(0)));
    if (shown.Refusal()) {
        state.SkipWithError(shown.Refusal());
        return;
    }
    size_t items = 0, lines = 0;
    for (auto _ : state) {
        const size_t linesBefore = shown.Lines();
        items = shown.Show();
        lines = shown.Lines() - linesBefore;
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["per item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ShowTree)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

// The time per item at 4 and at 32 controllers in turns: a round sets each machine up, shows its tree
// once untimed, then times as many shows as make the items of one show of 32 controllers, and takes
// the machine down. The figures are each size's fastest round.
void ShowTreeSideBySide(benchmark::State& state) {
    constexpr int kLarger = 32;
    auto showing = [](int controllers) {
        return [controllers] {
            ShownMachine shown(controllers);
            if (shown.Refusal())
                std::abort();
            size_t items = shown.Show();
            const int shows = kLarger / controllers;
            return standin::bench::PerUnit(static_cast<double>(items) * shows, [&] {
                for (int show = 0; show < shows; ++show)
                    items = shown.Show();
            });
        };
    };
    std::vector<double> perItem;
    for (auto _ : state)
        perItem = standin::bench::InTurns<std::function<double()>>(8, {showing(4), showing(kLarger)});
    state.counters["us/item 4"] = perItem[0] * 1e6;
    state.counters["us/item 32"] = perItem[1] * 1e6;
    state.counters["per item 32/4"] = perItem[1] / perItem[0];
}
BENCHMARK(ShowTreeSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
