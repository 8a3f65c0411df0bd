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
#include <utility>
#include <vector>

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
    // `changedBehind`: the names read for one object may have changed in the store by the time of the
    // next (by more than the renames made through the index). Names read before a check then decide
    // nothing on their own: when they say the object's name is free they are read again, and the new
    // name is searched in the store before it is written (when another object bears it, the names are
    // read again and the number found anew).
    explicit CNameIndex(IobsConfiguration* configuration, bool changedBehind = false);
    // EnsureUniqueName with the names of the index, from the counter given; `named`, when given,
    // receives the object's name in the end.
    int EnsureUnique(IobsObject* object, int counter = 0, std::wstring* named = nullptr);
    IobsConfiguration* Configuration() const { return m_configuration; }
    // The object of class `from` that bore `name` has been replaced by an object of class `to` that
    // should bear it: before the index next serves, the bearers of the name in both classes are
    // counted in the store. The other classes read that the change may touch are read again.
    void Replaced(const GUID& from, const GUID& to, const std::wstring& name);
    // Every class is read again when next needed.
    void Forget();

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
    void Renamed(const GUID& cls, const std::wstring& from, const std::wstring& to);
    // One object more (+1) or one less (-1) of a class read bears the name.
    void Count(const GUID& cls, const std::wstring& name, int change);
    bool ReadBefore(const GUID& cls) const;
    void Recount();
    int Rename(const IobsObjectPtr& target, const GUID& cls, const std::wstring& own, int counter,
               std::wstring* named);

    IobsConfigurationPtr m_configuration;
    bool m_changedBehind;
    std::map<GUID, Names, GuidOrder> m_names;
    std::map<GUID, Numbers, GuidOrder> m_numbers;
    std::vector<std::pair<GUID, std::wstring>> m_recount; // names whose bearers are counted again
};

// EnsureUniqueName on each object in turn, with one index for all of them.
void EnsureUniqueNames(std::span<IobsObject* const> objects);

// The name checks of the upgrades of one import, which upgrade the sets of one configuration in turn.
// Each check is EnsureUniqueName's, with its first pass's search of the store; the names of a class,
// read when a set's name is first found taken, serve every later set instead of being read again for
// each. They follow each rename the checks make and each set's class after its upgrade; what else may
// have changed them is found by searches of the store (see CNameIndex's `changedBehind`).
class CUpgradeNames {
public:
    // EnsureUniqueName with the names kept.
    int EnsureUnique(IobsObject* object);
    // The set checked last has been upgraded; its upgrade replaced it by an object of class `cls` that
    // should bear its name.
    void Replaced(const GUID& cls);
    // The set checked last failed its upgrade, and what the upgrade changed may have been taken back.
    void Forget();

private:
    std::optional<CNameIndex> m_index;
    // The class and the name of the set checked last.
    GUID m_class = GUID_NULL;
    std::wstring m_name;
};
