#include "configuration_data.h"

#include <algorithm>
#include <cstring>

namespace obs {

namespace {

// The same value: doubles by their bits, so that a write of -0 over 0 is a change.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* real = std::get_if<double>(&a))
        return std::memcmp(real, &std::get<double>(b), sizeof *real) == 0;
    return a == b;
}

// The journal keeps its room between commits unless a large change (a file loaded, a configuration
// built) has made it large.
constexpr size_t kKeptJournalRoom = 4096;

} // namespace

ObjectRecord* ConfigurationData::Find(const GUID& id) {
    if (recent_ && recent_->id == id)
        return recent_;
    auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : &found->second;
}

const ObjectRecord* ConfigurationData::Find(const GUID& id) const {
    return const_cast<ConfigurationData*>(this)->Find(id);
}

namespace {

template <class Members> auto BySequence(Members& members, uint64_t sequence) {
    return std::lower_bound(members.begin(), members.end(), sequence,
                            [](const auto& member, uint64_t wanted) { return member.sequence < wanted; });
}

} // namespace

// New objects come last; an object taken back by a revert returns to its place.
void ConfigurationData::Index(ObjectRecord& object) {
    ClassMembers& ofClass = byClass_[object.cls];
    auto& members = ofClass.members;
    const ClassMember member{object.sequence, {object.id, &object}};
    if (members.empty() || members.back().sequence < object.sequence) {
        members.push_back(member);
        return;
    }
    auto at = BySequence(members, object.sequence);
    if (at != members.end() && at->sequence == object.sequence) {
        ofClass.removed -= at->object.record ? 0 : 1;
        *at = member;
    } else {
        members.insert(at, member);
    }
}

void ConfigurationData::Unindex(const ObjectRecord& object) {
    auto found = byClass_.find(object.cls);
    if (found == byClass_.end())
        return;
    ClassMembers& ofClass = found->second;
    auto at = BySequence(ofClass.members, object.sequence);
    if (at == ofClass.members.end() || at->sequence != object.sequence || !at->object.record)
        return;
    at->object.record = nullptr;
    if (++ofClass.removed > ofClass.members.size() / 2) {
        std::erase_if(ofClass.members, [](const ClassMember& member) { return !member.object.record; });
        ofClass.removed = 0;
    }
}

void ConfigurationData::Erase(std::unordered_map<GUID, ObjectRecord, GuidHash>::iterator record) {
    if (record->second.handle) {
        waitingHandles_[record->first] = record->second.handle;
        record->second.handle = nullptr;
    }
    objects_.erase(record);
    ++erasures_;
    recent_ = nullptr;
}

void ConfigurationData::Returned(ObjectRecord& object) {
    object.handle = nullptr;
    if (waitingHandles_.empty())
        return;
    auto waiting = waitingHandles_.find(object.id);
    if (waiting != waitingHandles_.end()) {
        object.handle = waiting->second;
        waitingHandles_.erase(waiting);
    }
}

StoredObject* ConfigurationData::Handle(const GUID& id) const {
    if (const ObjectRecord* object = Find(id))
        return object->handle;
    auto waiting = waitingHandles_.find(id);
    return waiting == waitingHandles_.end() ? nullptr : waiting->second;
}

void ConfigurationData::Forget(const GUID& id, const StoredObject* handle) {
    if (ObjectRecord* object = Find(id); object && object->handle == handle) {
        object->handle = nullptr;
        return;
    }
    auto waiting = waitingHandles_.find(id);
    if (waiting != waitingHandles_.end() && waiting->second == handle)
        waitingHandles_.erase(waiting);
}

ObjectRecord& ConfigurationData::Create(const GUID& id, const GUID& cls) {
    auto [at, added] = objects_.try_emplace(id);
    ObjectRecord& object = at->second;
    StoredObject* handle = object.handle; // a record made anew under its id keeps its handle
    object = ObjectRecord{id, cls, nextSequence_++, {}, generation_, generation_, handle};
    if (added)
        Returned(object);
    Index(object);
    journal_.push_back({Undo::Created, id, 0, std::nullopt, nullptr});
    return object;
}

void ConfigurationData::Remove(const GUID& id) {
    auto found = objects_.find(id);
    if (found == objects_.end())
        return;
    Unindex(found->second);
    StoredObject* handle = found->second.handle;
    found->second.handle = nullptr;
    journal_.push_back(
        {Undo::Removed, id, 0, std::nullopt, std::make_unique<ObjectRecord>(std::move(found->second))});
    found->second.handle = handle;
    Erase(found);
}

bool ConfigurationData::Journaled(ObjectRecord& object, Attribute& current) {
    if (object.created == generation_ || current.journaled == generation_)
        return false;
    journal_.push_back({Undo::Attribute, object.id, current.id, current.value, nullptr});
    current.journaled = generation_;
    return true;
}

bool ConfigurationData::Write(ObjectRecord& object, ULONG attribute, Value value) {
    Attribute* current = object.attributes.Find(attribute);
    if (current && Same(current->value, value))
        return false;
    object.written = generation_;
    if (current) {
        Journaled(object, *current);
        current->value = std::move(value);
        return true;
    }
    const bool created = object.created == generation_;
    if (!created)
        journal_.push_back({Undo::Attribute, object.id, attribute, std::nullopt, nullptr});
    object.attributes.Insert(attribute, std::move(value), created ? 0 : generation_);
    return true;
}

void ConfigurationData::Append(ObjectRecord& object, ULONG list, const GUID& entry) {
    Attribute* current = object.attributes.Find(list);
    if (!current) {
        Write(object, list, std::vector<GUID>{entry});
        return;
    }
    object.written = generation_;
    Journaled(object, *current);
    std::get<std::vector<GUID>>(current->value).push_back(entry);
}

std::vector<Change> ConfigurationData::Changes() const {
    std::vector<Change> changes;
    std::unordered_map<GUID, size_t, GuidHash> index;
    std::unordered_map<GUID, const ObjectRecord*, GuidHash> removedShapes;
    for (const Undo& undo : journal_) {
        auto [at, added] = index.emplace(undo.object, changes.size());
        if (added)
            changes.push_back({undo.object, 0, {}});
        Change& change = changes[at->second];
        switch (undo.kind) {
        case Undo::Attribute:
            // An attribute is journaled once between commits.
            change.kind |= ChangeModified;
            change.attributes.push_back(undo.attribute);
            break;
        case Undo::Created:
            change.kind |= ChangeCreated;
            break;
        case Undo::Removed:
            change.kind |= ChangeRemoved;
            removedShapes[undo.object] = undo.removed.get();
            break;
        }
    }
    std::vector<Change> reported;
    reported.reserve(changes.size());
    for (Change& change : changes) {
        const ObjectRecord* now = Find(change.object);
        bool created = change.kind & ChangeCreated;
        if (created && !now)
            continue; // created and removed again: nothing durable changed
        if (created) {
            change.kind = ChangeCreated;
            change.attributes.clear();
        }
        if (created || (!now && change.attributes.empty())) {
            const ObjectRecord* shape = now ? now : removedShapes.at(change.object);
            change.attributes.reserve(shape->attributes.size());
            for (const Attribute& attribute : shape->attributes)
                change.attributes.push_back(attribute.id);
        }
        if (!now)
            change.kind = ChangeRemoved;
        reported.push_back(std::move(change));
    }
    return reported;
}

// What was written before becomes checkpointed with the new generation.
void ConfigurationData::MarkDurable() {
    journal_.clear();
    if (journal_.capacity() > kKeptJournalRoom)
        journal_ = decltype(journal_)();
    ++generation_;
}

void ConfigurationData::Revert() {
    for (auto undo = journal_.rbegin(); undo != journal_.rend(); ++undo) {
        switch (undo->kind) {
        case Undo::Attribute:
            if (ObjectRecord* object = Find(undo->object)) {
                if (!undo->before)
                    object->attributes.Erase(undo->attribute);
                else if (Attribute* current = object->attributes.Find(undo->attribute))
                    current->value = std::move(*undo->before);
                else
                    object->attributes.Insert(undo->attribute, std::move(*undo->before));
            }
            break;
        case Undo::Created:
            if (auto found = objects_.find(undo->object); found != objects_.end()) {
                Unindex(found->second);
                Erase(found);
            }
            break;
        case Undo::Removed: {
            ObjectRecord& object = objects_[undo->object];
            object = std::move(*undo->removed);
            Returned(object);
            Index(object);
            break;
        }
        }
    }
    MarkDurable();
}

void ConfigurationData::Clear() {
    for (auto& [id, object] : objects_)
        if (object.handle)
            waitingHandles_[id] = object.handle;
    objects_ = decltype(objects_)();
    byClass_ = decltype(byClass_)();
    journal_ = decltype(journal_)();
    ++erasures_;
    recent_ = nullptr;
    ++generation_;
}

const Value* ConfigurationData::DurableValue(const GUID& id, ULONG attribute) const {
    for (const Undo& undo : journal_) {
        if (undo.object != id)
            continue;
        if (undo.kind == Undo::Created)
            return nullptr;
        if (undo.kind == Undo::Attribute && undo.attribute == attribute)
            return undo.before ? &*undo.before : nullptr;
        if (undo.kind == Undo::Removed) {
            const Attribute* found = undo.removed->attributes.Find(attribute);
            return found ? &found->value : nullptr;
        }
    }
    const ObjectRecord* object = Find(id);
    if (!object)
        return nullptr;
    const Attribute* found = object->attributes.Find(attribute);
    return found ? &found->value : nullptr;
}

bool ConfigurationData::DurablyExists(const GUID& id) const {
    for (const Undo& undo : journal_)
        if (undo.object == id && undo.kind != Undo::Attribute)
            return undo.kind == Undo::Removed;
    return Find(id) != nullptr;
}

std::vector<ListedObject> ConfigurationData::ObjectsOf(const std::vector<GUID>& classes) const {
    std::vector<const ClassMembers*> lists;
    size_t count = 0;
    for (const GUID& cls : classes)
        if (auto index = byClass_.find(cls); index != byClass_.end()) {
            lists.push_back(&index->second);
            count += index->second.members.size() - index->second.removed;
        }
    std::vector<ClassMember> found;
    found.reserve(count);
    for (const ClassMembers* list : lists)
        for (const ClassMember& member : list->members)
            if (member.object.record)
                found.push_back(member);
    if (lists.size() > 1)
        std::sort(found.begin(), found.end(),
                  [](const ClassMember& a, const ClassMember& b) { return a.sequence < b.sequence; });
    std::vector<ListedObject> objects;
    objects.reserve(found.size());
    for (const ClassMember& member : found)
        objects.push_back(member.object);
    return objects;
}

std::vector<const ObjectRecord*> ConfigurationData::AllObjects() const {
    std::vector<const ObjectRecord*> all;
    all.reserve(objects_.size());
    for (const auto& [id, object] : objects_)
        all.push_back(&object);
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    return all;
}

} // namespace obs
