// Costs of the store's main operations at 1,000 and at 100,000 objects: reading and writing an
// attribute, a query by class, and a commit of a few changes. Each should cost about the same at both
// sizes. Then the opening of a configuration file of 20,000 objects whose ids count up in their last
// bytes, against one of random ids: both should take about as long.
#include <atlbase.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

constexpr GUID kMotionController = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kSettingsContainer = standin::GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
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

// A configuration file of `count` settings containers, with sequential or random ids; removed at exit.
std::string ConfigurationFile(size_t count, bool sequential) {
    static std::map<std::pair<size_t, bool>, std::string> files;
    std::string& path = files[{count, sequential}];
    if (!path.empty())
        return path;
    char folder[] = "/tmp/obs-benchmark-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    path = std::string(folder) + "/configuration.xml";
    std::atexit([] {
        for (const auto& [key, file] : files) {
            std::remove(file.c_str());
            rmdir(file.substr(0, file.rfind('/')).c_str());
        }
    });
    std::wstring system = L"file-" + std::to_wstring(count) + (sequential ? L"-sequential" : L"-random");
    store::AddSystem(system);
    store::BackWithFile(system, standin::ToWindowsPath(path));
    store::Builder builder(system);
    GUID id = standin::GuidFromText("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
    for (uint32_t i = 0; i < count; ++i) {
        std::memcpy(id.Data4 + 4, &i, sizeof i);
        builder.Add(kSettingsContainer, {{kName, "Set " + std::to_string(i)}}, false,
                    sequential ? id : GUID_NULL);
    }
    builder.Commit();
    return path;
}

void Open(benchmark::State& state) {
    Prepare();
    const std::string path = ConfigurationFile(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    size_t opened = 0;
    for (auto _ : state) {
        std::wstring system = L"opened-" + std::to_wstring(state.range(1)) + L"-" + std::to_wstring(opened++);
        store::AddSystem(system);
        if (FAILED(store::BackWithFile(system, standin::ToWindowsPath(path))))
            state.SkipWithError("the configuration file cannot be opened");
    }
}

} // namespace

BENCHMARK(Get)->Arg(1000)->Arg(100000);
BENCHMARK(Set)->Arg(1000)->Arg(100000);
BENCHMARK(QueryByClass)->Arg(1000)->Arg(100000);
BENCHMARK(Commit)->Arg(1000)->Arg(100000);
BENCHMARK(Open)
    ->ArgNames({"sets", "sequential"})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_MAIN();
