// Making the name of a stored object unique among the objects of its class in its configuration.
#pragma once

#include "store/obs_pointers.h"
#include "upgrade/taken_numbers.h"

#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

// When another object of the object's class bears its name (for a two-axis logical device, also an
// object of the Q62x class), renames the object with a number (1, 2, ...) until no other bears it.
// Answers 1 when the name is unique in the end, 0 when the configuration cannot be had or a store
// operation fails; a failure leaves the name as it was. Commits nothing and lets no CobsException out.
int EnsureUniqueName(IobsObject* object);

// The check from the counter given: a search of the class by the name; when the name is taken, the
// names of the class are read once and the first free numbered name is written.
int MakeNameUnique(IobsObject* object, IobsStorage* storage, int counter);

// The name that follows a taken one in the pass with this counter: a number after a space (or a name
// of digits only) is replaced, any other name gets a space and the number. The numbered names of a
// name are its NumberPrefix followed by the counter.
std::wstring NumberedName(const std::wstring& name, int counter);
std::wstring NumberPrefix(const std::wstring& name);

// The names borne in a configuration, by class: read once per class, and kept up to date by the
// renames made through the index. A pass over many objects costs one reading of each class.
class CNameIndex {
public:
    explicit CNameIndex(IobsConfiguration* configuration);
    // EnsureUniqueName with the names of the index, from the counter given.
    int EnsureUnique(IobsObject* object, int counter = 0);

private:
    struct GuidOrder {
        bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
    };
    using Names = std::unordered_map<std::wstring, int>; // name: how many objects bear it
    // The numbered names among them: by prefix, the counters borne.
    using Numbers = std::map<std::wstring, CTakenNumbers, std::less<>>;
    Names& NamesOf(const GUID& cls); // raises CobsException
    Numbers& NumbersOf(const GUID& cls);
    bool Taken(const GUID& cls, const std::wstring& name, const std::wstring& own);
    ULONG FreeNumber(const GUID& cls, const std::wstring& prefix, int counter, const std::wstring& own);
    void Renamed(const GUID& cls, const std::wstring& from, std::wstring to);

    IobsConfigurationPtr m_configuration;
    std::map<GUID, Names, GuidOrder> m_names;
    std::map<GUID, Numbers, GuidOrder> m_numbers;
};

// EnsureUniqueName on each object in turn, with one index for all of them.
void EnsureUniqueNames(std::span<IobsObject* const> objects);
