// Costs of the package at 1,000 and at 20,000 settings sets: the export (the sets and what they hold
// added to a package, and the package written to its file) and the import (the file read back, and its
// sets copied into a configuration and committed), each against the opening of the configuration file
// that holds the same sets. Per set, the export and the import should cost about the same at both
// sizes, and each at most twice the opening.
#include "ombrio_package.h"

#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/side_by_side.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;
using standin::GuidFromText;

constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kSettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kUsedBy = 0xEEC001A4;

template <class T> struct Held {
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// The sets of one size: a configuration holding them, backed by a file, and their ids. Each set holds
// a container of two instances of ten numbers each.
struct Sets {
    std::wstring system;
    std::string file; // Windows path
    std::vector<GUID> ids;
    IobsConfiguration* configuration = nullptr;
};

std::string Folder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/package-benchmark-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        folder = pattern;
        std::atexit([] { std::filesystem::remove_all(folder); });
    }
    return folder;
}

Sets& SetsOf(int count) {
    static std::map<int, Sets> made;
    Sets& sets = made[count];
    if (sets.configuration)
        return sets;
    sets.system = L"sets-" + std::to_wstring(count);
    sets.file = standin::ToWindowsPath(Folder() + "/sets-" + std::to_string(count) + ".xml");
    store::AddSystem(sets.system);
    store::BackWithFile(sets.system, sets.file);
    store::Builder builder(sets.system);
    for (int i = 0; i < count; ++i) {
        const GUID set = builder.Add(kQ62xSettings, {{kName, "Set " + std::to_string(i)}}, false);
        const GUID container = builder.Add(kSettingsContainer, {{kName, "Container"}}, false);
        builder.Link(set, container);
        for (int axis = 0; axis < 2; ++axis) {
            std::vector<std::pair<ULONG, std::string>> values{{kName, "Axis " + std::to_string(axis)}};
            for (ULONG k = 0; k < 10; ++k)
                values.emplace_back(0x58C00300 + k, std::to_string(k + axis));
            builder.Link(container, builder.Add(kSettingsContainer, values, false));
        }
        sets.ids.push_back(set);
    }
    builder.Commit();
    obsGetConfiguration(sets.system.c_str(), 0, &sets.configuration);
    return sets;
}

// The sets added to a package, and the package written: the package's file.
std::string Export(Sets& sets) {
    std::vector<IobsObject*> objects;
    for (const GUID& id : sets.ids) {
        IobsObject* object = nullptr;
        sets.configuration->GetObject(id, &object);
        objects.push_back(object);
    }
    Held<IobpcPackage> package;
    const ULONG excluded[] = {kUsedBy};
    const std::string path =
        standin::ToWindowsPath(Folder() + "/" + std::to_string(sets.ids.size()) + ".obp");
    if (FAILED(ombrio::CreatePackage(&package.p)) ||
        FAILED(package->AddObjects(static_cast<ULONG>(objects.size()), objects.data(), OBPC_WITH_REFERENCED,
                                   1, excluded)) ||
        FAILED(ombrio::SavePackage(package.p, path)))
        std::abort();
    for (IobsObject* object : objects)
        object->Release();
    return path;
}

// The package read and its sets copied into a new configuration, which is committed: the
// configuration's system.
std::wstring Import(const std::string& path, size_t count) {
    static int imported = 0;
    Held<IobpcPackage> package;
    if (FAILED(ombrio::LoadPackage(path, &package.p)))
        std::abort();
    Held<IobsConfiguration> inside;
    package->GetConfiguration(&inside.p);
    Held<IobsQuery> query;
    Held<IobsEnumID> ids;
    inside->CreateObjectQuery(kQ62xSettings, 1, 0, &query.p);
    inside->EnumObjects(query.p, &ids.p);
    std::vector<IobsObject*> sets(count, nullptr);
    GUID id;
    ULONG fetched = 0;
    for (size_t i = 0; i < count && ids->Next(1, &id, &fetched) == S_OK; ++i)
        inside->GetObject(id, &sets[i]);
    const std::wstring system = L"imported-" + std::to_wstring(++imported);
    store::AddSystem(system);
    Held<IobsConfiguration> target;
    obsGetConfiguration(system.c_str(), 0, &target.p);
    std::vector<IobsObject*> copies(count, nullptr);
    if (FAILED(package->CopyObjects(static_cast<ULONG>(count), sets.data(), OBPC_WITH_REFERENCED, target.p,
                                    copies.data())) ||
        FAILED(target->Commit(0, nullptr)))
        std::abort();
    for (IobsObject* object : sets)
        if (object)
            object->Release();
    for (IobsObject* object : copies)
        if (object)
            object->Release();
    return system;
}

// A copy of the sets' file, for an opening: the file itself is held by the configuration it backs.
std::string CopyOfFile(const Sets& sets) {
    const std::string copy = Folder() + "/opened.xml";
    std::filesystem::copy_file(standin::ToPosixPath(sets.file), copy,
                               std::filesystem::copy_options::overwrite_existing);
    return standin::ToWindowsPath(copy);
}

// The file opened as another configuration's: the system.
std::wstring Open(const std::string& file) {
    static int opened = 0;
    const std::wstring system = L"opened-" + std::to_wstring(++opened);
    store::AddSystem(system);
    if (FAILED(store::BackWithFile(system, file)))
        std::abort();
    return system;
}

void ExportAndImport(benchmark::State& state) {
    store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    Sets& small = SetsOf(1000);
    Sets& large = SetsOf(20000);
    std::string smallPackage = Export(small), largePackage = Export(large);
    // Every workload runs once a round, in turn, so that a run at one size follows runs at the other;
    // a figure is the fastest of all rounds, as the runs at 1,000 sets are short. What an import or an
    // opening made is emptied after its run, untimed, so that it does not weigh on the next.
    using Workload = std::function<double()>;
    using standin::bench::PerUnit;
    auto exporting = [](Sets& sets) -> Workload {
        return [&sets] { return PerUnit(sets.ids.size(), [&] { Export(sets); }); };
    };
    auto importing = [](const std::string& path, size_t count) -> Workload {
        return [path, count] {
            std::wstring system;
            const double perSet = PerUnit(count, [&] { system = Import(path, count); });
            store::EmptyConfiguration(system);
            return perSet;
        };
    };
    auto opening = [](Sets& sets) -> Workload {
        return [&sets] {
            const std::string file = CopyOfFile(sets);
            std::wstring system;
            const double perSet = PerUnit(sets.ids.size(), [&] { system = Open(file); });
            store::EmptyConfiguration(system);
            return perSet;
        };
    };
    std::vector<double> perSet;
    for (auto _ : state)
        perSet = standin::bench::InTurns<Workload>(
            8, {exporting(small), exporting(large), importing(smallPackage, 1000),
                importing(largePackage, 20000), opening(small), opening(large)});
    state.counters["export us/set 1000"] = perSet[0] * 1e6;
    state.counters["export us/set 20000"] = perSet[1] * 1e6;
    state.counters["export 20000/1000"] = perSet[1] / perSet[0];
    state.counters["import us/set 1000"] = perSet[2] * 1e6;
    state.counters["import us/set 20000"] = perSet[3] * 1e6;
    state.counters["import 20000/1000"] = perSet[3] / perSet[2];
    state.counters["open us/set 1000"] = perSet[4] * 1e6;
    state.counters["open us/set 20000"] = perSet[5] * 1e6;
    state.counters["export/open 20000"] = perSet[1] / perSet[5];
    state.counters["import/open 20000"] = perSet[3] / perSet[5];
    state.counters["file MB 20000"] =
        static_cast<double>(std::filesystem::file_size(standin::ToPosixPath(large.file))) / 1e6;
}
BENCHMARK(ExportAndImport)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
