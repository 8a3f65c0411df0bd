// The objects of one system's configuration, with the changes since its last commit.
//
// Every write goes straight into the live objects, so every reader sees it at once. The first change
// of an attribute (and every creation and removal) since the last commit is journaled with what it
// replaced: a commit forgets the journal, a revert plays it backwards. Both cost in proportion to
// what changed. A write of the value an attribute already holds changes nothing.
#pragma once

#include "attribute_list.h"
#include "id_table.h"
#include "store_memory.h"
#include "value.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace obs {

class StoredObject;

// What a call on a handle reads and writes, and what opening and releasing a handle reads and writes,
// lies together at the start, where the next record to be enumerated is fetched ahead. Records are
// cut from the store's blocks one after the other, so that objects made together lie together.
struct ObjectRecord {
    static void* operator new(size_t size) { return AllocateStoreBlock(size); }
    static void operator delete(void* memory, size_t size) { FreeStoreBlock(memory, size); }

    AttributeList attributes;
    uint32_t written = 0;           // the generation of its last write since its last Commit; 0: none
    uint32_t created = 0;           // the generation in which the object was created
    StoredObject* handle = nullptr; // the object's one handle while it is out
    GUID id;
    GUID cls;
    uint64_t sequence; // creation order: the order of enumerations
    // A traversal's marks: the traversal that reached the object last, and where in its order.
    mutable uint32_t visit = 0;
    mutable uint32_t place = 0;
};

// An object as a listing of objects names it: its id, and its record while no record was erased.
struct ListedObject {
    GUID id;
    ObjectRecord* record;
};

// A list of objects in creation order, for the indexes of a configuration: new objects come last, an
// object taken back by a revert returns to its place, and a removed one's entry has no record until
// the removed ones are more than half and are dropped.
class ObjectsInOrder {
public:
    void Add(ObjectRecord& object) {
        const Member member{object.sequence, {object.id, &object}};
        if (members_.empty() || members_.back().sequence < object.sequence) {
            members_.push_back(member);
            return;
        }
        auto at = BySequence(object.sequence);
        if (at != members_.end() && at->sequence == object.sequence) {
            removed_ -= at->object.record ? 0 : 1;
            *at = member;
        } else {
            members_.insert(at, member);
        }
    }

    void Remove(const ObjectRecord& object) {
        auto at = BySequence(object.sequence);
        if (at == members_.end() || at->sequence != object.sequence || !at->object.record)
            return;
        at->object.record = nullptr;
        if (++removed_ > members_.size() / 2) {
            std::erase_if(members_, [](const Member& member) { return !member.object.record; });
            removed_ = 0;
        }
    }

    // True when no object is listed.
    bool Empty() const { return removed_ == members_.size(); }
    size_t Count() const { return members_.size() - removed_; }

    struct Member {
        uint64_t sequence;
        ListedObject object;
    };
    // Appends the objects listed, each with its creation order.
    void AppendTo(std::vector<Member>& found) const {
        for (const Member& member : members_)
            if (member.object.record)
                found.push_back(member);
    }
    // Calls `visit` with each object listed, in creation order.
    template <class Visit> void ForEach(const Visit& visit) const {
        for (const Member& member : members_)
            if (member.object.record)
                visit(member.object);
    }
    // Appends the objects listed, in creation order.
    void AppendObjectsTo(std::vector<ListedObject>& found) const {
        for (const Member& member : members_)
            if (member.object.record)
                found.push_back(member.object);
    }

private:
    StoreVector<Member>::iterator BySequence(uint64_t sequence) {
        return std::lower_bound(
            members_.begin(), members_.end(), sequence,
            [](const Member& member, uint64_t wanted) { return member.sequence < wanted; });
    }

    StoreVector<Member> members_;
    size_t removed_ = 0;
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
    ~ConfigurationData() { FreeRecords(); }
    ConfigurationData(const ConfigurationData&) = delete;
    ConfigurationData& operator=(const ConfigurationData&) = delete;

    const std::wstring& System() const { return system_; }

    // The record an enumeration handed out last is taken without a search.
    ObjectRecord* Find(const GUID& id) { return recent_ && recent_->id == id ? recent_ : Search(id); }
    const ObjectRecord* Find(const GUID& id) const { return const_cast<ConfigurationData*>(this)->Find(id); }
    // Brings what a Find or Create of the id reads first into the cache.
    void Prefetch(const GUID& id) const { objects_.Prefetch(id); }
    // The record an enumeration handed out last: the next Find of its id takes it without a search,
    // unless a record was erased in between.
    void Enumerated(ObjectRecord* record) const { recent_ = record; }
    // Counts the commits and reverts: a write marks its object with the count (ObjectRecord::written).
    uint32_t Generation() const { return generation_; }
    // Counts the records erased so far: a record's address, once found, stays valid while the count
    // stays the same.
    uint64_t Erasures() const { return erasures_; }
    ObjectRecord& Create(const GUID& id, const GUID& cls, AttributeList attributes = {});
    // Room for this many more objects and their creations' journal entries, made at once ahead of
    // their creation; room made is at least doubled, so that many small reserves cost as little as
    // the growth of each alone.
    void Reserve(size_t more) {
        if (objects_.Size() + more > objects_.Room())
            objects_.Reserve(std::max(objects_.Size() + more, objects_.Size() * 2));
        if (journal_.size() + more > journal_.capacity())
            journal_.reserve(std::max(journal_.size() + more, journal_.capacity() * 2));
    }
    void Remove(const GUID& id);
    // Sets the value; false, and nothing journaled or marked, when the attribute already holds it.
    bool Write(ObjectRecord& object, ULONG attribute, Value value);
    // The same, with the object's attribute found already (null: the object holds none); `marked`
    // says that the object is marked written in this generation already.
    bool Write(ObjectRecord& object, Attribute* current, ULONG attribute, Value value, bool marked = false);
    // Appends an entry to a reference list, which is made when the object has none.
    void Append(ObjectRecord& object, ULONG list, const GUID& entry);
    // Takes off the object's mark of a write: only its handle does, which knows what it marked.
    // A commit that follows no write leaves the record's memory untouched.
    void Checkpoint(ObjectRecord& object) {
        if (object.written)
            object.written = 0;
    }
    // No write since the object's last Commit, or the configuration's last commit or revert.
    bool Checkpointed(const ObjectRecord& object) const { return object.written != generation_; }

    // The handle of an object stays with its id while the object is removed, or taken back by a revert,
    // and returns to the object's record when the object is there again.
    StoredObject* Handle(const GUID& id) const;
    // The handle is gone.
    void Forget(const GUID& id, const StoredObject* handle);

    bool HasChanges() const { return !journal_.empty(); }
    // The objects and attributes changed since the last commit, in the order of their first change.
    std::vector<Change> Changes() const;
    // The changes become durable: the journal is forgotten, and the attribute lists that grew give
    // back the room they left unused.
    void MarkDurable();
    void Revert();
    // Forgets every object and change; the handles wait for their objects.
    void Clear();

    // The value as of the last commit; null when there was none.
    const Value* DurableValue(const GUID& id, ULONG attribute) const;
    bool DurablyExists(const GUID& id) const;

    // The objects of the classes, in creation order; their records stay valid while Erasures() stays.
    std::vector<ListedObject> ObjectsOf(const std::vector<GUID>& classes) const;
    // The objects of the classes whose text attribute may hold the text, in creation order: those that
    // hold it, and now and then one whose text only shares its hash. The first call for an attribute
    // indexes the attribute's texts, which every change keeps up from then on.
    std::vector<ListedObject> ObjectsWithText(const std::vector<GUID>& classes, ULONG attribute,
                                              const std::wstring& text);
    // Every object, in creation order.
    std::vector<const ObjectRecord*> AllObjects() const;
    // Calls `visit` with every object as the index of classes lists it (a ListedObject), class by
    // class: the cheapest way through them all.
    template <class Visit> void ForEachListed(const Visit& visit) const {
        for (const auto& [cls, list] : byClass_)
            list.ForEach(visit);
    }
    size_t Size() const { return objects_.Size(); }
    // The mark of a new traversal of the objects (ObjectRecord::visit).
    uint32_t NewVisit() const { return ++visits_; }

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

    // Out of line, so that what calls Find stays small enough to be inlined where it is called.
    ObjectRecord* Search(const GUID& id);
    // Frees every record the objects own.
    void FreeRecords();
    void Index(ObjectRecord& object);
    void Unindex(const ObjectRecord& object);
    // The attribute's value in the index of texts, when the attribute is indexed and holds a text.
    void IndexText(ObjectRecord& object, ULONG attribute, const Value& value);
    void UnindexText(const ObjectRecord& object, ULONG attribute, const Value& value);
    // The attribute's value is about to be replaced (null: the attribute is missing before or after).
    void TextChanging(ObjectRecord& object, ULONG attribute, const Value* before, const Value* after);
    // The record leaves the objects, which no longer own it: its handle waits for it under its id.
    void Erase(ObjectRecord& record);
    // A record is there again: it takes back the handle of its id.
    void Returned(ObjectRecord& object);
    // Journals the value's first change since the last commit, with what it replaces.
    bool Journaled(ObjectRecord& object, Attribute& current);

    std::wstring system_;
    // Every record is owned here, and listed by its class in byClass_.
    RecordIndex<ObjectRecord> objects_;
    std::unordered_map<GUID, ObjectsInOrder, GuidHash> byClass_;
    // The objects of a class whose indexed attribute holds a text of the hash.
    struct TextKey {
        GUID cls;
        ULONG attribute;
        size_t hash;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& key) const noexcept;
    };
    std::unordered_map<TextKey, ObjectsInOrder, TextKeyHash> byText_;
    std::vector<ULONG> indexedTexts_; // the attributes byText_ indexes
    std::unordered_map<GUID, StoredObject*, GuidHash> waitingHandles_;
    uint64_t nextSequence_ = 1;
    uint64_t erasures_ = 0;
    // Counts the commits and reverts: what was journaled or created in this generation is part of the
    // pending changes.
    uint32_t generation_ = 1;
    mutable uint32_t visits_ = 0;
    mutable ObjectRecord* recent_ = nullptr;
    StoreVector<Undo> journal_;
    // The objects whose attribute lists grew since the last commit or revert, which then fit them.
    StoreVector<GUID> grown_;
};

} // namespace obs
