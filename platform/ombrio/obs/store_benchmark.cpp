// Costs of the store's main operations at 1,000 and at 100,000 objects: reading and writing an
// attribute, a query by class, and a commit of a few changes. Each should cost about the same at both
// sizes; GetAndSetSideBySide times both sizes in turns and reports their ratios. Then the opening of a
// configuration file of 20,000 objects whose ids count up in their last bytes, against one of random
// ids: both should take about as long; the opening of a file of settings sets, in MB/s, with the
// memory the open configuration holds against the file's size; and the marking of every settings
// container with the value it already holds, call by call against a lookup.
#include <atlbase.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/side_by_side.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using standin::GuidFromText;

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kValue = 0x58C00011;
constexpr ULONG kMark = 0x5AC00009;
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

// A query by name at the same sizes: the containers bear names of their own, and one is found by its
// name.
void QueryByName(benchmark::State& state) {
    Prepare();
    const size_t size = static_cast<size_t>(state.range(0));
    Machine& machine = MachineOf(size);
    size_t i = 0;
    for (auto _ : state) {
        const std::wstring name = L"Container " + std::to_wstring((i++ * 7919) % size);
        CComPtr<IobsQuery> query;
        machine.configuration->CreateObjectQuery(kSettingsContainer, 1, 0, &query);
        query->AddStringTerm(kName, name.c_str());
        CComPtr<IobsEnumID> ids;
        machine.configuration->EnumObjects(query, &ids);
        GUID found[2];
        ULONG fetched = 0;
        ids->Next(2, found, &fetched);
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

// Get and Set at 1,000 and at 100,000 objects in turns: nanoseconds per call and the ratios.
void GetAndSetSideBySide(benchmark::State& state) {
    Prepare();
    constexpr size_t kCalls = 200000;
    auto get = [](size_t size) {
        return [size] {
            Machine& machine = MachineOf(size);
            ULONG value = 0;
            return standin::bench::PerUnit(kCalls, [&] {
                for (size_t i = 0; i < kCalls; ++i) {
                    machine.sample[i % kSample]->GetU32(kValue, &value);
                    benchmark::DoNotOptimize(value);
                }
            });
        };
    };
    auto set = [](size_t size) {
        return [size] {
            Machine& machine = MachineOf(size);
            static ULONG next = 0;
            const double perCall = standin::bench::PerUnit(kCalls, [&] {
                for (size_t i = 0; i < kCalls; ++i)
                    machine.sample[i % kSample]->SetU32(kValue, ++next);
            });
            machine.configuration->Commit(0, nullptr);
            return perCall;
        };
    };
    std::vector<double> perCall;
    for (auto _ : state)
        perCall = standin::bench::InTurns<std::function<double()>>(
            15, {get(1000), get(100000), set(1000), set(100000)});
    state.counters["get 1000 ns"] = perCall[0] * 1e9;
    state.counters["get 100000 ns"] = perCall[1] * 1e9;
    state.counters["get ratio"] = perCall[1] / perCall[0];
    state.counters["set 1000 ns"] = perCall[2] * 1e9;
    state.counters["set 100000 ns"] = perCall[3] * 1e9;
    state.counters["set ratio"] = perCall[3] / perCall[2];
}

// A file of `sets` settings sets as the upgrade leaves them: each set holds ten containers of four
// instances, each instance thirty numbers and a name. Removed at exit.
std::string SettingsFile(int sets) {
    static std::string path;
    if (!path.empty())
        return path;
    char folder[] = "/tmp/obs-benchmark-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    path = std::string(folder) + "/settings.xml";
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(path).parent_path()); });
    const std::wstring system = L"settings-file";
    store::AddSystem(system);
    store::BackWithFile(system, standin::ToWindowsPath(path));
    store::Builder builder(system);
    for (int set = 0; set < sets; ++set) {
        const GUID device = builder.Add(kQ62xSettings, {{kName, "Set " + std::to_string(set)}}, false);
        for (int container = 0; container < 10; ++container) {
            const GUID held = builder.Add(kSettingsContainer, {{kName, "Container"}, {kMark, "1"}}, false);
            builder.Link(device, held);
            for (int axis = 0; axis < 4; ++axis) {
                std::vector<std::pair<ULONG, std::string>> values{{kName, "Axis " + std::to_string(axis)}};
                for (ULONG k = 0; k < 15; ++k) {
                    values.emplace_back(0x58C00300 + k, std::to_string(k * 7 + axis));
                    values.emplace_back(0x68C00400 + k, std::to_string(0.25 * k + axis));
                }
                builder.Link(held, builder.Add(kSettingsContainer, values, false));
            }
        }
    }
    builder.Commit();
    return path;
}

// Opening a file of 500 settings sets (about 20 MB): its rate, and the memory the open configuration
// holds against the file's size.
void OpenSettings(benchmark::State& state) {
    Prepare();
    const std::string path = SettingsFile(500);
    const double bytes = static_cast<double>(std::filesystem::file_size(path));
    double held = 0;
    int opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::wstring system = L"settings-" + std::to_wstring(++opened);
        store::AddSystem(system);
        store::GiveBackKeptMemory();
        const double before = standin::bench::ResidentBytes();
        state.ResumeTiming();
        if (FAILED(store::BackWithFile(system, standin::ToWindowsPath(path))))
            state.SkipWithError("the settings file cannot be opened");
        state.PauseTiming();
        store::GiveBackKeptMemory();
        held = standin::bench::ResidentBytes() - before;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.counters["file MB"] = bytes / 1e6;
    state.counters["held / file"] = held / bytes;
}

// Every settings container of a configuration of 10,000 marked again with the 1 it holds, as the
// step to data version 3 marks them (enumerate, open, set, commit the object, release), against a
// lookup of each (open and release): nanoseconds per container and per call.
void MarkAgain(benchmark::State& state) {
    Prepare();
    constexpr size_t kContainers = 10000;
    static const std::wstring system = L"marked";
    static IobsConfiguration* configuration = [] {
        store::AddSystem(system);
        store::Builder builder(system);
        for (size_t i = 0; i < kContainers; ++i)
            builder.Add(kSettingsContainer, {{kName, "Container"}, {kMark, "1"}}, false);
        builder.Commit();
        IobsConfiguration* opened = nullptr;
        obsGetConfiguration(system.c_str(), 0, &opened);
        return opened;
    }();
    auto pass = [](bool mark) {
        return [mark] {
            const double start = standin::bench::ThreadSeconds();
            CComPtr<IobsQuery> query;
            configuration->CreateObjectQuery(kSettingsContainer, 1, 0, &query);
            CComPtr<IobsEnumID> ids;
            configuration->EnumObjects(query, &ids);
            GUID id;
            ULONG fetched = 0;
            size_t done = 0;
            while (ids->Next(1, &id, &fetched) == S_OK) {
                IobsObject* container = nullptr;
                configuration->GetObject(id, &container);
                if (mark) {
                    container->SetI32(kMark, 1);
                    container->Commit(nullptr);
                }
                container->Release();
                ++done;
            }
            configuration->Commit(0, nullptr);
            return (standin::bench::ThreadSeconds() - start) / static_cast<double>(done);
        };
    };
    std::vector<double> perContainer;
    for (auto _ : state)
        perContainer = standin::bench::InTurns<std::function<double()>>(15, {pass(true), pass(false)});
    state.counters["mark ns"] = perContainer[0] * 1e9;
    state.counters["mark call ns"] = perContainer[0] * 1e9 / 5;
    state.counters["lookup ns"] = perContainer[1] * 1e9;
    state.counters["lookup call ns"] = perContainer[1] * 1e9 / 3;
}

} // namespace

BENCHMARK(Get)->Arg(1000)->Arg(100000);
BENCHMARK(Set)->Arg(1000)->Arg(100000);
BENCHMARK(QueryByClass)->Arg(1000)->Arg(100000);
BENCHMARK(QueryByName)->Arg(1000)->Arg(100000);
BENCHMARK(Commit)->Arg(1000)->Arg(100000);
BENCHMARK(Open)
    ->ArgNames({"sets", "sequential"})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(GetAndSetSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSettings)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkAgain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
