/*
 * Gives an object whose name is taken in its class a numbered name with the first free counter.
 * MakeNameUnique and CUpgradeNames first ask the store for the one name, and only when another
 * object bears it do they turn to a CNameIndex, which reads all names of a class on first need.
 * The index holds two tables that must stay in step: the bearers of each name, and the counters
 * taken under each prefix. Renames and recounts reach both through Count. CUpgradeNames keeps one
 * index across calls, and its EnsureUnique records the class and name that Replaced needs
 * afterwards.
 */
#include "upgrade/unique_name.h"

#include "store/store_ids.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// The text comes from the COM task allocator, so its owner has to release it with CoTaskMemFree
// and not with delete.
struct TaskMemoryFree {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using TaskText = std::unique_ptr<wchar_t, TaskMemoryFree>;

std::wstring NameOf(const IobsObjectPtr& object) {
    const TaskText text(object.GetString(StoreAttribute::Name));
    // An object without a name reads as the empty string, so the index counts unnamed objects as
    // bearers of one and the same name.
    return text ? text.get() : L"";
}

// Whether an object that the query selects, other than the object itself, bears the name.
bool NameTaken(const IobsStoragePtr& storage, const GUID& cls, const std::wstring& name,
               const IobsObjectPtr& object) {
    IobsQueryPtr query = storage.CreateObjectQuery(cls, 1, 0);
    query.AddStringTerm(StoreAttribute::Name, name.c_str());
    IobsEnumIDPtr ids = storage.EnumObjects(query);
    GUID id;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        if (id != object.GetID())
            return true;
    return false;
}

// A search of the class (and, for a two-axis object, of the Q62x class) for another bearer of the name.
bool TakenInStore(const IobsStoragePtr& storage, const GUID& cls, const std::wstring& name,
                  const IobsObjectPtr& object) {
    // The rule goes one way: a two-axis object avoids the names of Q62x objects, but a Q62x object
    // is not checked against two-axis ones. Taken, FreeNumber and ReadBefore apply the same rule
    // and have to change together with this one.
    return NameTaken(storage, cls, name, object) ||
           (cls == StoreClass::TwoAxisLogicalDevice &&
            NameTaken(storage, StoreClass::Q62xLogicalDevice, name, object));
}

// The first pass of the check: the object's class and name are read, and the store is searched.
bool FirstPassTaken(const IobsObjectPtr& object, const IobsStoragePtr& storage, GUID& cls,
                    std::wstring& name) {
    // Both are written before the search, so the caller has them even when the name turns out to
    // be free.
    cls = object.GetClass().GetID();
    name = NameOf(object);
    return TakenInStore(storage, cls, name, object);
}

// How many objects that the query of the class selects bear the name.
int Bearers(const IobsStoragePtr& storage, const GUID& cls, const std::wstring& name) {
    // Unlike NameTaken, this counts the checked object as well, as the tables of the index do, so
    // that Recount can compare the two numbers.
    IobsQueryPtr query = storage.CreateObjectQuery(cls, 1, 0);
    query.AddStringTerm(StoreAttribute::Name, name.c_str());
    IobsEnumIDPtr ids = storage.EnumObjects(query);
    GUID id;
    ULONG fetched = 0;
    int bearers = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        ++bearers;
    return bearers;
}

IobsConfigurationPtr ConfigurationOf(IobsObject* object) {
    IobsConfigurationPtr configuration;
    if (FAILED(object->GetConfiguration(&configuration)))
        configuration.Release();
    return configuration;
}

} // namespace

std::wstring NumberPrefix(const std::wstring& name) {
    size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= L'0' && name[digitsStart - 1] <= L'9')
        --digitsStart;
    // A name that is empty or all digits has no prefix, so "42" with counter 3 becomes "3".
    if (digitsStart == 0)
        return L"";
    // "Axis 12" gives "Axis ", and a new counter replaces the old one. "Axis12" gives "Axis12 "
    // below: digits without a space before them stay part of the name.
    if (name[digitsStart - 1] == L' ')
        return name.substr(0, digitsStart);
    std::wstring prefix;
    prefix.reserve(name.size() + 1);
    return (prefix = name) += L' ';
}

std::wstring NumberedName(const std::wstring& name, int counter) {
    return NumberPrefix(name) += std::to_wstring(counter);
}

namespace {

// The largest value of the int counter that callers pass in; FreeNumber never answers more.
constexpr ULONG kLargestCounter = 0x7FFFFFFF;

// A name that a numbered name can be: a prefix (empty, or ending in a space) and a counter in decimal
// without leading zeros; answers the length of the prefix and the counter.
std::optional<std::pair<size_t, ULONG>> SplitNumber(std::wstring_view name) {
    size_t digitsStart = name.size();
    while (digitsStart > 0 && name[digitsStart - 1] >= L'0' && name[digitsStart - 1] <= L'9')
        --digitsStart;
    // "Axis 12" splits into 5 and 12, while "Axis12", "Axis 07" and "Axis 0" are no numbered
    // names. The first test also keeps name[digitsStart] within the text, and the limit of ten
    // digits keeps the sum below from overflowing before it is compared.
    if (digitsStart == name.size() || (digitsStart > 0 && name[digitsStart - 1] != L' ') ||
        name[digitsStart] == L'0' || name.size() - digitsStart > 10)
        return std::nullopt;
    unsigned long long number = 0;
    for (size_t at = digitsStart; at < name.size(); ++at)
        number = number * 10 + static_cast<unsigned long long>(name[at] - L'0');
    if (number > kLargestCounter)
        return std::nullopt;
    return std::pair{digitsStart, static_cast<ULONG>(number)};
}

} // namespace

CNameIndex::CNameIndex(IobsConfiguration* configuration, bool changedBehind)
    : m_configuration(configuration), m_changedBehind(changedBehind) {}

CNameIndex::Names& CNameIndex::NamesOf(const GUID& cls) {
    auto found = m_names.find(cls);
    if (found != m_names.end())
        return found->second;
    // Filled aside and entered only when complete: if a call throws midway, the class still counts
    // as unread and is read afresh next time.
    Names names;
    IobsEnumIDPtr ids = m_configuration.EnumObjects(m_configuration.CreateObjectQuery(cls, 1, 0));
    GUID id;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK)
        ++names[NameOf(m_configuration.GetObject(id))];
    return m_names.emplace(cls, std::move(names)).first->second;
}

CNameIndex::Numbers& CNameIndex::NumbersOf(const GUID& cls) {
    auto found = m_numbers.find(cls);
    if (found != m_numbers.end())
        return found->second;
    Numbers numbers;
    // Each bearer adds its counter once, to match Count, which takes one away for each bearer that
    // goes.
    for (const auto& [name, bearers] : NamesOf(cls))
        if (auto split = SplitNumber(name))
            for (int i = 0; i < bearers; ++i)
                numbers[name.substr(0, split->first)].Add(split->second);
    return m_numbers.emplace(cls, std::move(numbers)).first->second;
}

// Taken when more objects bear the name than the object itself.
bool CNameIndex::Taken(const GUID& cls, const std::wstring& name, const std::wstring& own) {
    auto bearers = [&](const GUID& searched) {
        const Names& names = NamesOf(searched);
        auto found = names.find(name);
        return found == names.end() ? 0 : found->second;
    };
    // The object itself is among the bearers of its own name, so that name is taken only from two
    // bearers on; a different name is taken from one.
    if (bearers(cls) > (name == own ? 1 : 0))
        return true;
    return cls == StoreClass::TwoAxisLogicalDevice && bearers(StoreClass::Q62xLogicalDevice) > 0;
}

// The counter of the first free numbered name after `counter`; each pass of the check would write
// the name of the next counter, and every such name but the last is taken. The object's own numbered
// name does not take its counter; a two-axis set also avoids the counters of Q62x sets.
ULONG CNameIndex::FreeNumber(const GUID& cls, const std::wstring& prefix, int counter,
                             const std::wstring& own) {
    // This reference and the iterator below are used after the Q62x class may have been entered in
    // m_numbers, so that map must keep its elements in place on insertion.
    Numbers& numbers = NumbersOf(cls);
    auto mine = numbers.find(prefix);
    const auto ownSplit = SplitNumber(own);
    const bool ownNumbered = mine != numbers.end() && ownSplit && ownSplit->first == prefix.size() &&
                             own.compare(0, prefix.size(), prefix) == 0;
    // Only one bearer is taken out: if a second object has the same numbered name, its entry
    // remains.
    if (ownNumbered)
        mine->second.Remove(ownSplit->second);
    const CTakenNumbers* q62x = nullptr;
    if (cls == StoreClass::TwoAxisLogicalDevice) {
        const Numbers& others = NumbersOf(StoreClass::Q62xLogicalDevice);
        if (auto found = others.find(prefix); found != others.end())
            q62x = &found->second;
    }
    // Converted before adding, since the largest int plus one would overflow as a signed value;
    // the result is capped on return.
    ULONG number = static_cast<ULONG>(counter) + 1;
    for (;;) {
        // A counter must be free in both tables, so the search alternates until neither moves it.
        // With 1, 2 and 4 taken in the class and 3 among Q62x sets, a start at 1 goes to 3, then
        // 4, then 5, where both agree.
        const ULONG free = mine == numbers.end() ? number : mine->second.FirstFree(number);
        const ULONG freeOfBoth = q62x ? q62x->FirstFree(free) : free;
        if (freeOfBoth == number || freeOfBoth >= kLargestCounter)
            break;
        number = freeOfBoth;
    }
    // Put back because the object still bears its old name here; Renamed takes it out once the new
    // name is set.
    if (ownNumbered)
        mine->second.Add(ownSplit->second);
    return std::min(number, kLargestCounter);
}

void CNameIndex::Count(const GUID& cls, const std::wstring& name, int change) {
    auto names = m_names.find(cls);
    // A class not read yet needs no change, as NamesOf will find the store's current names.
    if (names == m_names.end())
        return;
    if (auto numbers = m_numbers.find(cls); numbers != m_numbers.end())
        if (auto split = SplitNumber(name)) {
            const std::wstring_view prefix = std::wstring_view(name).substr(0, split->first);
            auto ofPrefix = numbers->second.find(prefix);
            // A prefix is entered only when a counter is added to it; taking one from an unknown
            // prefix does nothing.
            if (change > 0 && ofPrefix == numbers->second.end())
                ofPrefix = numbers->second.emplace(std::wstring(prefix), CTakenNumbers()).first;
            if (ofPrefix != numbers->second.end()) {
                if (change > 0)
                    ofPrefix->second.Add(split->second);
                else
                    ofPrefix->second.Remove(split->second);
            }
        }
    if (change > 0) {
        ++names->second[name];
    } else if (auto bearers = names->second.find(name);
               bearers != names->second.end() && --bearers->second == 0) {
        // A name without bearers leaves the table.
        names->second.erase(bearers);
    }
}

void CNameIndex::Renamed(const GUID& cls, const std::wstring& from, const std::wstring& to) {
    Count(cls, from, -1);
    Count(cls, to, +1);
}

void CNameIndex::Replaced(const GUID& from, const GUID& to, const std::wstring& name) {
    if (from != to) {
        // Outside the settings sets, the classes whose queries select the object are not known
        // here, so everything read is dropped.
        if (!StoreClass::IsSettingsSet(from) || !StoreClass::IsSettingsSet(to)) {
            Forget();
            return;
        }
        // Any other class read that is not one of a settings set's may be a base of either class.
        std::erase_if(m_names, [&](const auto& names) {
            return names.first != from && names.first != to && !StoreClass::IsSettingsSet(names.first);
        });
        // Counters are derived from the names, so a class must not keep them after its names are
        // gone.
        std::erase_if(m_numbers, [&](const auto& numbers) { return !m_names.contains(numbers.first); });
    }
    // A class read later sees the store as it is then.
    if (m_names.contains(from))
        m_recount.emplace_back(from, name);
    // The tables are not corrected at once: the name is queued for both classes, and Recount asks
    // the store when the next check relies on them.
    if (to != from && m_names.contains(to))
        m_recount.emplace_back(to, name);
}

void CNameIndex::Recount() {
    for (const auto& [cls, name] : std::exchange(m_recount, {})) {
        auto names = m_names.find(cls);
        if (names == m_names.end())
            continue;
        const int borne = Bearers(IobsStoragePtr(m_configuration), cls, name);
        auto found = names->second.find(name);
        // Moves one bearer at a time through Count, so names and counters change together. The
        // loop keeps its own number because Count may erase the entry that was found.
        for (int counted = found == names->second.end() ? 0 : found->second; counted != borne;
             counted += counted < borne ? 1 : -1)
            Count(cls, name, counted < borne ? +1 : -1);
    }
}

void CNameIndex::Forget() {
    m_names.clear();
    m_numbers.clear();
    m_recount.clear();
}

// Whether names that this check did not read, and that may have changed behind the index, decide
// where the object's name goes.
bool CNameIndex::ReadBefore(const GUID& cls) const {
    return m_changedBehind && (m_names.contains(cls) || (cls == StoreClass::TwoAxisLogicalDevice &&
                                                         m_names.contains(StoreClass::Q62xLogicalDevice)));
}

int CNameIndex::Rename(const IobsObjectPtr& target, const GUID& cls, const std::wstring& own, int counter,
                       std::wstring* named) {
    bool readBefore = ReadBefore(cls);
    if (readBefore)
        Recount();
    if (named)
        *named = own;
    // Where the index may be out of date, its answer that the name is free is not enough: the
    // classes are read again before the name is left as it is.
    if (!Taken(cls, own, own)) {
        if (!readBefore)
            return 1;
        Forget();
        readBefore = false;
        if (!Taken(cls, own, own))
            return 1;
    }
    const std::wstring prefix = NumberPrefix(own);
    std::wstring name = prefix + std::to_wstring(FreeNumber(cls, prefix, counter, own));
    // An index read earlier can miss a name given since, so its choice is checked against the
    // store; if another object bears it, a fresh reading chooses again.
    if (readBefore && TakenInStore(IobsStoragePtr(m_configuration), cls, name, target)) {
        Forget();
        name = prefix + std::to_wstring(FreeNumber(cls, prefix, counter, own));
    }
    // The store is written first: if this throws, the index still shows the old name.
    target.SetString(StoreAttribute::Name, name.c_str());
    Renamed(cls, own, name);
    if (named)
        *named = std::move(name);
    return 1;
}

int CNameIndex::EnsureUnique(IobsObject* object, int counter, std::wstring* named) {
    const IobsObjectPtr target(object);
    try {
        const GUID cls = target.GetClass().GetID();
        return Rename(target, cls, NameOf(target), counter, named);
    } catch (const CobsException&) {
        // 0 reports a failed store call; 1 means the check ran through, whether or not the name
        // was changed.
        return 0;
    }
}

int MakeNameUnique(IobsObject* object, IobsStorage* storage, int counter) {
    const IobsObjectPtr target(object);
    try {
        GUID cls;
        std::wstring name;
        // The search uses the storage passed in, while the index below reads the object's own
        // configuration. A name taken only in the former is left unchanged.
        if (!FirstPassTaken(target, IobsStoragePtr(storage), cls, name))
            return 1;
    } catch (const CobsException&) {
        return 0;
    }
    const IobsConfigurationPtr configuration = ConfigurationOf(object);
    return configuration ? CNameIndex(configuration).EnsureUnique(object, counter) : 0;
}

int EnsureUniqueName(IobsObject* object) {
    IobsConfigurationPtr configuration;
    if (FAILED(object->GetConfiguration(&configuration)) || !configuration)
        return 0;
    // Counter 0 makes 1 the first number tried, so a taken "Rig" becomes "Rig 1" if that is free.
    return MakeNameUnique(object, configuration, 0);
}

void EnsureUniqueNames(std::span<IobsObject* const> objects) {
    std::unique_ptr<CNameIndex> index;
    for (IobsObject* object : objects) {
        if (!object)
            continue;
        if (!index) {
            const IobsConfigurationPtr configuration = ConfigurationOf(object);
            if (!configuration)
                continue;
            // The first object that has a configuration decides which one is read, so the objects
            // must all belong to the same one.
            index = std::make_unique<CNameIndex>(configuration);
        }
        // Each rename is counted before the next object is checked: of three objects named "Rig",
        // with no numbered ones present, the first two become "Rig 1" and "Rig 2" and the last
        // keeps its name. A failure does not stop the rest.
        index->EnsureUnique(object);
    }
}

int CUpgradeNames::EnsureUnique(IobsObject* object) {
    IobsConfigurationPtr configuration;
    if (FAILED(object->GetConfiguration(&configuration)) || !configuration)
        return 0;
    const IobsObjectPtr target(object);
    try {
        // Fills m_class and m_name even when the name is free, so this has to run before Replaced
        // is called for the object.
        if (!FirstPassTaken(target, IobsStoragePtr(configuration), m_class, m_name))
            return 1;
    } catch (const CobsException&) {
        return 0;
    }
    const IobsConfigurationPtr held = ConfigurationOf(object);
    if (!held)
        return 0;
    // An index describes one configuration only. It is marked as possibly out of date because
    // names can change between calls.
    if (!m_index || m_index->Configuration() != held)
        m_index.emplace(held, true);
    return m_index->EnsureUnique(object, 0, &m_name);
}

void CUpgradeNames::Replaced(const GUID& cls) {
    if (m_index)
        m_index->Replaced(m_class, cls, m_name);
    // Kept current so that a further replacement starts from this class.
    m_class = cls;
}

void CUpgradeNames::Forget() {
    m_index.reset();
}
