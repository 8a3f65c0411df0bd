// The import of packages of settings sets of data version 3 through the module's configuration
// expert, as --import runs it: 1,000 and 10,000 sets (the four sets of the version-3 sample again and
// again), each brought to the installed version and copied into a configuration of its own. Per set,
// the time; and the most memory the import held above what the process held before it, against the
// memory its result holds once the package is gone: the peak should be at most twice the result.
#include "configuration_transfer.h"
#include "provider_session.h"

#include <ombrio_package.h>
#include <standin/advapi32.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/side_by_side.h>
#include <standin/store.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;

// The settings sets' common class, and the attribute that lists a set's users.
constexpr GUID kExportableSettings = standin::GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
constexpr ULONG kUsedBy = 0xEEC001A4;
// The provider's stream of the exported data version.
constexpr GUID kVersionStream = standin::GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");

template <class T> struct Held {
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

std::vector<GUID> SetsIn(IobsConfiguration* configuration) {
    Held<IobsQuery> query;
    Held<IobsEnumID> ids;
    configuration->CreateObjectQuery(kExportableSettings, 1, 0, &query.p);
    configuration->EnumObjects(query.p, &ids.p);
    std::vector<GUID> sets;
    GUID id;
    ULONG fetched = 0;
    while (ids->Next(1, &id, &fetched) == S_OK)
        sets.push_back(id);
    return sets;
}

std::vector<IobsObject*> Objects(IobsConfiguration* configuration, const std::vector<GUID>& ids) {
    std::vector<IobsObject*> objects;
    for (const GUID& id : ids) {
        IobsObject* object = nullptr;
        configuration->GetObject(id, &object);
        objects.push_back(object);
    }
    return objects;
}

void ReleaseAll(const std::vector<IobsObject*>& objects) {
    for (IobsObject* object : objects)
        if (object)
            object->Release();
}

// A package file of `count` sets of data version 3, made of the version-3 sample's sets.
std::string PackageOf(size_t count) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/import-benchmark-" +
                             std::to_string(getpid()) + "-" + std::to_string(count) + ".package";
    Held<IobpcPackage> sample;
    if (FAILED(ombrio::LoadPackage(standin::ToWindowsPath(SAMPLES_PATH "/settings-v3.package"), &sample.p)))
        std::abort();
    Held<IobsConfiguration> inside;
    sample->GetConfiguration(&inside.p);
    const std::vector<IobsObject*> samples = Objects(inside.p, SetsIn(inside.p));
    const std::wstring system = L"sets-" + std::to_wstring(count);
    store::AddSystem(system);
    Held<IobsConfiguration> sets;
    obsGetConfiguration(system.c_str(), 0, &sets.p);
    std::vector<IobsObject*> copies(samples.size(), nullptr);
    for (size_t made = 0; made < count; made += samples.size()) {
        sample->CopyObjects(static_cast<ULONG>(samples.size()), const_cast<IobsObject**>(samples.data()),
                            OBPC_WITH_REFERENCED, sets.p, copies.data());
        ReleaseAll(copies);
    }
    sets->Commit(0, nullptr);
    ReleaseAll(samples);

    Held<IobpcPackage> package;
    Held<IStream> version;
    const BYTE three[4] = {3, 0, 0, 0};
    const std::vector<IobsObject*> objects = Objects(sets.p, SetsIn(sets.p));
    const ULONG excluded[] = {kUsedBy};
    if (FAILED(ombrio::CreatePackage(&package.p)) ||
        FAILED(package->CreateStream(kVersionStream, &version.p)) ||
        FAILED(version->Write(three, sizeof three, nullptr)) ||
        FAILED(package->AddObjects(static_cast<ULONG>(objects.size()),
                                   const_cast<IobsObject**>(objects.data()), OBPC_WITH_REFERENCED, 1,
                                   excluded)) ||
        FAILED(ombrio::SavePackage(package.p, standin::ToWindowsPath(path))))
        std::abort();
    ReleaseAll(objects);
    return path;
}

void ImportVersion3(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg"));
    store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    std::ostringstream out;
    ombrio::ProviderSession session(standin::ToWindowsPath(MODULE_PATH), out);
    if (!session.Start()) {
        state.SkipWithError("the module cannot be started");
        return;
    }
    const std::string package = PackageOf(count);
    double peak = 0, held = 0;
    int run = 0;
    for (auto _ : state) {
        const std::wstring system = L"Imported " + std::to_wstring(++run) + L" of " + std::to_wstring(count);
        store::GiveBackKeptMemory();
        const double before = standin::bench::ResidentBytes();
        standin::bench::ResetPeak();
        std::ostringstream result;
        const HRESULT hr =
            ombrio::ImportConfiguration(session.Provider(), standin::ToWindowsPath(package), system, result);
        state.PauseTiming();
        peak = standin::bench::PeakBytes() - before;
        store::GiveBackKeptMemory();
        held = standin::bench::ResidentBytes() - before;
        if (FAILED(hr))
            state.SkipWithError(result.str().c_str());
        state.ResumeTiming();
    }
    const double packageBytes = static_cast<double>(std::filesystem::file_size(package));
    std::filesystem::remove(package);
    session.Stop();
    state.counters["per set"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["package MB"] = packageBytes / 1e6;
    state.counters["peak MB"] = peak / 1e6;
    state.counters["result MB"] = held / 1e6;
    state.counters["peak / result"] = peak / held;
}
BENCHMARK(ImportVersion3)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
