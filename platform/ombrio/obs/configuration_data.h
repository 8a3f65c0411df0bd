// The objects of one system's configuration, with the changes since its last commit.
//
// Every write goes straight into the live objects, so every reader sees it at once. The first write
// of an attribute (and every creation and removal) since the last commit is journaled with what it
// replaced: a commit forgets the journal, a revert plays it backwards. Both cost in proportion to
// what changed.
#pragma once

#include "value.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace obs {

struct ObjectRecord {
    GUID id;
    GUID cls;
    uint64_t sequence; // creation order: the order of enumerations
    std::map<ULONG, Value> attributes;
    bool checkpointed = true; // no write since the object's last Commit
};

// What a commit reports of one object; `kind` is a combination of the ChangeKind bits.
enum ChangeKind : DWORD { ChangeModified = 1, ChangeCreated = 2, ChangeRemoved = 4 };
struct Change {
    GUID object;
    DWORD kind;
    std::vector<ULONG> attributes;
};

class ConfigurationData {
public:
    explicit ConfigurationData(std::wstring system) : system_(std::move(system)) {}
    ConfigurationData(const ConfigurationData&) = delete;
    ConfigurationData& operator=(const ConfigurationData&) = delete;

    const std::wstring& System() const { return system_; }

    ObjectRecord* Find(const GUID& id);
    const ObjectRecord* Find(const GUID& id) const;
    // Counts the records erased so far: a record's address, once found, stays valid while the count
    // stays the same.
    uint64_t Erasures() const { return erasures_; }
    ObjectRecord& Create(const GUID& id, const GUID& cls);
    void Remove(const GUID& id);
    void Write(ObjectRecord& object, ULONG attribute, Value value);
    void Checkpoint(ObjectRecord& object) { object.checkpointed = true; }

    bool HasChanges() const { return !journal_.empty(); }
    // The objects and attributes changed since the last commit, in the order of their first change.
    std::vector<Change> Changes() const;
    // The changes become durable: the journal is forgotten.
    void MarkDurable();
    void Revert();

    // The value as of the last commit; null when there was none.
    const Value* DurableValue(const GUID& id, ULONG attribute) const;
    bool DurablyExists(const GUID& id) const;

    // The objects of the classes, in creation order.
    std::vector<GUID> ObjectsOf(const std::vector<GUID>& classes) const;
    // Every object, in creation order.
    std::vector<const ObjectRecord*> AllObjects() const;
    size_t Size() const { return objects_.size(); }

    // Data-component versions ({A1491D3D-...}: the settings' data version).
    std::map<GUID, ULONG, GuidLess> components;

private:
    struct Undo {
        enum Kind { Attribute, Created, Removed } kind;
        GUID object;
        ULONG attribute;
        std::optional<Value> before;
        std::unique_ptr<ObjectRecord> removed;
    };
    struct AttributeKey {
        GUID object;
        ULONG attribute;
        bool operator==(const AttributeKey&) const = default;
    };
    struct AttributeKeyHash {
        size_t operator()(const AttributeKey& key) const noexcept {
            return GuidHash()(key.object) ^ (key.attribute * 0x9E3779B1u);
        }
    };

    void Index(const ObjectRecord& object);
    void Unindex(const ObjectRecord& object);

    std::wstring system_;
    std::unordered_map<GUID, ObjectRecord, GuidHash> objects_;
    std::unordered_map<GUID, std::map<uint64_t, GUID>, GuidHash> byClass_;
    uint64_t nextSequence_ = 1;
    uint64_t erasures_ = 0;
    std::vector<Undo> journal_;
    std::unordered_set<AttributeKey, AttributeKeyHash> touched_;
    std::unordered_set<GUID, GuidHash> created_;
};

} // namespace obs
