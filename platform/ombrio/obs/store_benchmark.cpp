// Costs of the store's main operations at 1,000 and at 100,000 objects: reading and writing an
// attribute, a query by class, and a commit of a few changes. Each should cost about the same at both
// sizes.
#include <atlbase.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using standin::GuidFromText;

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kValue = 0x58C00011;
constexpr size_t kSample = 1000; // objects the operations cycle through
constexpr size_t kControllers = 10;

// A configuration of `size` settings containers and ten controllers, and handles of a sample of them.
struct Machine {
    CComPtr<IobsConfiguration> configuration;
    std::vector<CComPtr<IobsObject>> sample;
};

Machine& MachineOf(size_t size) {
    static std::map<size_t, Machine> machines;
    Machine& machine = machines[size];
    if (machine.configuration)
        return machine;
    std::wstring system = L"bench-" + std::to_wstring(size);
    store::AddSystem(system);
    store::Builder builder(system);
    std::vector<GUID> ids;
    for (size_t i = 0; i < size; ++i)
        ids.push_back(
            builder.Add(kSettingsContainer, {{kName, "Container " + std::to_string(i)}, {kValue, "1"}}));
    for (size_t i = 0; i < kControllers; ++i)
        builder.Add(kMotionController, {{kName, "Controller"}});
    builder.Commit();
    obsGetConfiguration(system.c_str(), 0, &machine.configuration);
    for (size_t i = 0; i < kSample; ++i) {
        CComPtr<IobsObject> object;
        machine.configuration->GetObject(ids[(i * 7919) % size], &object);
        machine.sample.push_back(object);
    }
    return machine;
}

void Prepare() {
    static bool prepared = false;
    if (!prepared)
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    prepared = true;
}

void Get(benchmark::State& state) {
    Prepare();
    Machine& machine = MachineOf(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    ULONG value = 0;
    for (auto _ : state) {
        machine.sample[i++ % kSample]->GetU32(kValue, &value);
        benchmark::DoNotOptimize(value);
    }
}

void Set(benchmark::State& state) {
    Prepare();
    Machine& machine = MachineOf(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        machine.sample[i % kSample]->SetU32(kValue, static_cast<ULONG>(i));
        ++i;
    }
    machine.configuration->Commit(0, nullptr);
}

void QueryByClass(benchmark::State& state) {
    Prepare();
    Machine& machine = MachineOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CComPtr<IobsQuery> query;
        machine.configuration->CreateObjectQuery(kMotionController, 1, 0, &query);
        CComPtr<IobsEnumID> ids;
        machine.configuration->EnumObjects(query, &ids);
        GUID found[kControllers + 1];
        ULONG fetched = 0;
        ids->Next(kControllers + 1, found, &fetched);
        benchmark::DoNotOptimize(fetched);
    }
}

// A commit of ten changed attributes.
void Commit(benchmark::State& state) {
    Prepare();
    Machine& machine = MachineOf(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < 10; ++k)
            machine.sample[(i + k) % kSample]->SetU32(kValue, static_cast<ULONG>(i));
        machine.configuration->Commit(0, nullptr);
        i += 10;
    }
}

} // namespace

BENCHMARK(Get)->Arg(1000)->Arg(100000);
BENCHMARK(Set)->Arg(1000)->Arg(100000);
BENCHMARK(QueryByClass)->Arg(1000)->Arg(100000);
BENCHMARK(Commit)->Arg(1000)->Arg(100000);
BENCHMARK_MAIN();
