// Costs of the upgrade: N settings sets of the Q62x class brought from data version 0 to 10, against
// the raw store calls of the same upgrade replayed (the creations, writes, removals and commits it
// makes), at N = 10 and N = 1,000; and the unique-name pass over imported copies: 300 sets all named
// "Default", 2,000 sets of different names, and names as long as the store holds. UpgradeRatios and
// SameNameRatio time what their ratios compare in turns: the upgrade from version 0 against the one
// from version 3, that at 1,000 sets against 10 and against the raw writes; and the pass over 20,000
// sets all named "Default" against the pass over 1,000, per set.
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/unique_name.h"
#include "upgrade/upgrade_dispatcher.h"

#include <standin/side_by_side.h>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace upgrade_fixture;

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");

void Prepare() {
    static bool prepared = false;
    if (!prepared)
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    prepared = true;
}

IobsConfigurationPtr Configuration(const std::wstring& system) {
    IobsConfiguration* raw = nullptr;
    obsGetConfiguration(system.c_str(), 0, &raw);
    IobsConfigurationPtr configuration;
    configuration.Attach(raw);
    return configuration;
}

std::vector<GUID> BuildSets(const std::wstring& system, int count) {
    store::Builder builder(system);
    std::vector<GUID> sets;
    for (int i = 0; i < count; ++i)
        sets.push_back(
            AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice, "Set " + std::to_string(i)).device);
    builder.Commit();
    return sets;
}

int g_run = 0;

// From data version `from` to 10; below 3 every upgrade marks every settings container of the
// configuration, as the step to 3 asks, so that its cost grows with the configuration.
// A configuration of `count` sets, and the timed upgrade of each of them from `from` to 10.
struct UpgradeRun {
    std::vector<GUID> sets;
    IobsConfigurationPtr configuration;
    UpgradeRun(int count) {
        const std::wstring system = L"upgrade-" + std::to_wstring(++g_run);
        sets = BuildSets(system, count);
        configuration = Configuration(system);
    }
    void Upgrade(ULONG from) const {
        for (const GUID& id : sets) {
            IobsObject* device = configuration.GetObject(id).Detach();
            UpgradeLogicalDevice(&device, from, 10);
            device->Release();
        }
    }
};

void UpgradeFrom(benchmark::State& state, ULONG from) {
    Prepare();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const UpgradeRun run(count);
        state.ResumeTiming();
        run.Upgrade(from);
    }
    state.counters["per set"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void Upgrade(benchmark::State& state) {
    UpgradeFrom(state, 0);
}

void UpgradeFrom3(benchmark::State& state) {
    UpgradeFrom(state, 3);
}

// The store calls that change something in one upgrade of a set, by method.
std::map<std::string, int> ChangingCalls() {
    static std::map<std::string, int> calls;
    if (!calls.empty())
        return calls;
    const std::wstring system = L"upgrade-log";
    const std::vector<GUID> sets = BuildSets(system, 1);
    const IobsConfigurationPtr configuration = Configuration(system);
    IobsObject* device = configuration.GetObject(sets[0]).Detach();
    store::StartCallLog();
    UpgradeLogicalDevice(&device, 0, 10);
    store::StopCallLog();
    device->Release();
    for (const store::Call& call : store::CallLog())
        if (call.method.find("::Set") != std::string::npos ||
            call.method.find("::AddTo") != std::string::npos ||
            call.method.find("Commit") != std::string::npos ||
            call.method.find("CreateInstance") != std::string::npos ||
            call.method.find("RemoveObject") != std::string::npos)
            ++calls[call.method];
    return calls;
}

// The set and its containers and instances.
std::vector<GUID> SettingsOf(const std::wstring& system, const GUID& set) {
    std::vector<GUID> objects{set};
    for (const GUID& container : ListOf(set, StoreAttribute::Contains, system)) {
        objects.push_back(container);
        for (const GUID& instance : Instances(container, system))
            objects.push_back(instance);
    }
    return objects;
}

// The same creations, writes, removals and commits per set, made straight on the store's interfaces.
void ReplayWrites(const std::wstring& system, const std::vector<GUID>& sets,
                  const IobsConfigurationPtr& configuration) {
    const std::map<std::string, int> calls = ChangingCalls();
    auto times = [&](const char* method) {
        auto found = calls.find(method);
        return found == calls.end() ? 0 : found->second;
    };
    for (const GUID& id : sets) {
        const IobsObjectPtr device = configuration.GetObject(id);
        const std::vector<GUID> targets = SettingsOf(system, id);
        IobsObject* created = nullptr;
        configuration->CreateInstance(StoreClass::Q62xLogicalDevice, 1, &created);
        for (int i = 1; i < times("IobsConfiguration::CreateInstance"); ++i) {
            IobsObject* more = nullptr;
            configuration->CreateInstance(StoreClass::AxisSynchronizationSettings, 1, &more);
            more->Release();
        }
        const int writes = times("IobsObject::SetU32") + times("IobsObject::SetI32") +
                           times("IobsObject::SetF64") + times("IobsObject::SetString") +
                           times("IobsObject::SetReference") + times("IobsObject::SetReferenceArray") +
                           times("IobsObject::SetU32Array") + times("IobsObject::AddToReferenceArray");
        for (int i = 0; i < writes; ++i) // each on its object, fetched by id as a write by path is
            configuration.GetObject(targets[i % targets.size()])
                ->SetU32(0x58C00300 + (i % 64), static_cast<ULONG>(i));
        for (int i = 0; i < times("IobsObject::Commit"); ++i)
            device->Commit(nullptr);
        GUID createdId = GUID_NULL;
        created->GetID(&createdId);
        created->Release();
        for (int i = 0; i < times("IobsConfiguration::RemoveObject"); ++i) {
            IUnknown* removed = nullptr;
            configuration->RemoveObject(i == 0 ? id : createdId, &removed);
        }
        for (int i = 0; i < times("IobsConfiguration::Commit"); ++i)
            configuration->Commit(0, nullptr);
    }
}

void RawWrites(benchmark::State& state) {
    Prepare();
    const int count = static_cast<int>(state.range(0));
    ChangingCalls();
    for (auto _ : state) {
        state.PauseTiming();
        const std::wstring system = L"raw-" + std::to_wstring(++g_run);
        const std::vector<GUID> sets = BuildSets(system, count);
        const IobsConfigurationPtr configuration = Configuration(system);
        state.ResumeTiming();
        ReplayWrites(system, sets, configuration);
    }
    state.counters["per set"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

// The upgrade from version 0 and from version 3 at 1,000 sets, from version 3 at 10 sets, and the raw
// writes at 1,000 sets, in turns; each workload builds its sets untimed.
void UpgradeRatios(benchmark::State& state) {
    Prepare();
    ChangingCalls();
    using Workload = std::function<double()>;
    auto upgrade = [](ULONG from, int count) -> Workload {
        return [from, count] {
            const UpgradeRun run(count);
            return standin::bench::PerUnit(count, [&] { run.Upgrade(from); });
        };
    };
    const Workload raw = [] {
        const std::wstring system = L"raw-" + std::to_wstring(++g_run);
        const std::vector<GUID> sets = BuildSets(system, 1000);
        const IobsConfigurationPtr configuration = Configuration(system);
        return standin::bench::PerUnit(1000, [&] { ReplayWrites(system, sets, configuration); });
    };
    std::vector<double> perSet;
    for (auto _ : state)
        perSet =
            standin::bench::InTurns<Workload>(1, {upgrade(0, 1000), upgrade(3, 1000), upgrade(3, 10), raw});
    state.counters["from 0 ms/set 1000"] = perSet[0] * 1e3;
    state.counters["from 3 ms/set 1000"] = perSet[1] * 1e3;
    state.counters["from 3 ms/set 10"] = perSet[2] * 1e3;
    state.counters["raw ms/set 1000"] = perSet[3] * 1e3;
    state.counters["from 0 / from 3"] = perSet[0] / perSet[1];
    state.counters["from 3: 1000 / 10"] = perSet[1] / perSet[2];
    state.counters["from 3 / raw"] = perSet[1] / perSet[3];
}

// A configuration of sets of the names given beside a controller, and copies of the sets to check.
struct NamedCopies {
    IobsConfigurationPtr configuration;
    std::vector<IobsObjectPtr> held;
    std::vector<IobsObject*> copies;
    NamedCopies(const std::vector<std::string>& names, const std::string& controllerName) {
        const std::wstring system = L"names-" + std::to_wstring(++g_run);
        store::Builder builder(system);
        std::vector<GUID> sets;
        for (const std::string& name : names)
            sets.push_back(builder.Add(StoreClass::Q62xLogicalDevice, {{StoreAttribute::Name, name}}, false));
        builder.Add(kMotionController, {{StoreAttribute::Name, controllerName}}, false);
        builder.Commit();
        configuration = Configuration(system);
        for (const GUID& id : sets)
            copies.push_back(held.emplace_back(configuration.GetObject(id)));
    }
};

// The unique-name pass of an import over its copies, with the names given.
void UniqueNames(benchmark::State& state, const std::vector<std::string>& names,
                 const std::string& controllerName = "Board 1") {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        NamedCopies named(names, controllerName);
        state.ResumeTiming();
        EnsureUniqueNames(named.copies);
    }
}

// 1,000 and 20,000 sets all named "Default", in turns: per set.
void SameNameRatio(benchmark::State& state) {
    Prepare();
    using Workload = std::function<double()>;
    auto pass = [](size_t count) -> Workload {
        return [count] {
            NamedCopies named(std::vector<std::string>(count, "Default"), "Board 1");
            return standin::bench::PerUnit(count, [&] { EnsureUniqueNames(named.copies); });
        };
    };
    std::vector<double> perSet;
    for (auto _ : state)
        perSet = standin::bench::InTurns<Workload>(3, {pass(1000), pass(20000)});
    state.counters["us/set 1000"] = perSet[0] * 1e6;
    state.counters["us/set 20000"] = perSet[1] * 1e6;
    state.counters["20000 / 1000"] = perSet[1] / perSet[0];
}

void AllNamedDefault(benchmark::State& state) {
    UniqueNames(state, std::vector<std::string>(300, "Default"));
}

void DifferentlyNamed(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i)
        names.push_back("Settings " + std::to_string(i * 7919 % 2000));
    UniqueNames(state, names);
}

// 300 sets named "Default" beside a controller whose name is as long as the store holds (it refuses a
// name of 16 MiB), and 30 sets that all bear such a name.
void LongControllerName(benchmark::State& state) {
    UniqueNames(state, std::vector<std::string>(300, "Default"), std::string(store::kLongestText, 'c'));
}

void LongSetNames(benchmark::State& state) {
    UniqueNames(state, std::vector<std::string>(30, std::string(store::kLongestText - 4, 'n')));
}

} // namespace

BENCHMARK(Upgrade)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UpgradeFrom3)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawWrites)->Arg(10)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AllNamedDefault)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DifferentlyNamed)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LongControllerName)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LongSetNames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SameNameRatio)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UpgradeRatios)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
