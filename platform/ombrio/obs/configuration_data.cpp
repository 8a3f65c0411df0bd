#include "configuration_data.h"

#include <algorithm>

namespace obs {

ObjectRecord* ConfigurationData::Find(const GUID& id) {
    auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : &found->second;
}

const ObjectRecord* ConfigurationData::Find(const GUID& id) const {
    auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : &found->second;
}

void ConfigurationData::Index(const ObjectRecord& object) {
    byClass_[object.cls][object.sequence] = object.id;
}

void ConfigurationData::Unindex(const ObjectRecord& object) {
    auto found = byClass_.find(object.cls);
    if (found != byClass_.end())
        found->second.erase(object.sequence);
}

ObjectRecord& ConfigurationData::Create(const GUID& id, const GUID& cls) {
    ObjectRecord& object = objects_[id];
    object = ObjectRecord{id, cls, nextSequence_++, {}, false};
    Index(object);
    journal_.push_back({Undo::Created, id, 0, std::nullopt, nullptr});
    created_.insert(id);
    return object;
}

void ConfigurationData::Remove(const GUID& id) {
    auto found = objects_.find(id);
    if (found == objects_.end())
        return;
    Unindex(found->second);
    journal_.push_back(
        {Undo::Removed, id, 0, std::nullopt, std::make_unique<ObjectRecord>(std::move(found->second))});
    objects_.erase(found);
    ++erasures_;
}

void ConfigurationData::Write(ObjectRecord& object, ULONG attribute, Value value) {
    object.checkpointed = false;
    auto current = object.attributes.find(attribute);
    if (!created_.count(object.id) && touched_.insert({object.id, attribute}).second) {
        std::optional<Value> before;
        if (current != object.attributes.end())
            before = current->second;
        journal_.push_back({Undo::Attribute, object.id, attribute, std::move(before), nullptr});
    }
    if (current != object.attributes.end())
        current->second = std::move(value);
    else
        object.attributes.emplace(attribute, std::move(value));
}

std::vector<Change> ConfigurationData::Changes() const {
    std::vector<Change> changes;
    std::unordered_map<GUID, size_t, GuidHash> index;
    auto entry = [&](const GUID& id) -> Change& {
        auto [at, added] = index.emplace(id, changes.size());
        if (added)
            changes.push_back({id, 0, {}});
        return changes[at->second];
    };
    for (const Undo& undo : journal_) {
        Change& change = entry(undo.object);
        switch (undo.kind) {
        case Undo::Attribute:
            change.kind |= ChangeModified;
            if (std::find(change.attributes.begin(), change.attributes.end(), undo.attribute) ==
                change.attributes.end())
                change.attributes.push_back(undo.attribute);
            break;
        case Undo::Created:
            change.kind |= ChangeCreated;
            break;
        case Undo::Removed:
            change.kind |= ChangeRemoved;
            break;
        }
    }
    std::vector<Change> reported;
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
            const ObjectRecord* shape = now;
            if (!shape)
                for (const Undo& undo : journal_)
                    if (undo.kind == Undo::Removed && undo.object == change.object)
                        shape = undo.removed.get();
            for (const auto& [attribute, value] : shape->attributes)
                change.attributes.push_back(attribute);
        }
        if (!now)
            change.kind = ChangeRemoved;
        reported.push_back(std::move(change));
    }
    return reported;
}

void ConfigurationData::MarkDurable() {
    for (const Undo& undo : journal_)
        if (ObjectRecord* object = Find(undo.object))
            object->checkpointed = true;
    journal_.clear();
    // Fresh sets rather than clear(): clearing costs the bucket count, which a large creation (a file
    // loaded, a configuration built) leaves at the size of the whole configuration.
    touched_ = decltype(touched_)();
    created_ = decltype(created_)();
}

void ConfigurationData::Revert() {
    for (auto undo = journal_.rbegin(); undo != journal_.rend(); ++undo) {
        switch (undo->kind) {
        case Undo::Attribute:
            if (ObjectRecord* object = Find(undo->object)) {
                if (undo->before)
                    object->attributes[undo->attribute] = std::move(*undo->before);
                else
                    object->attributes.erase(undo->attribute);
            }
            break;
        case Undo::Created:
            if (ObjectRecord* object = Find(undo->object)) {
                Unindex(*object);
                objects_.erase(undo->object);
                ++erasures_;
            }
            break;
        case Undo::Removed: {
            ObjectRecord& object = objects_[undo->object];
            object = std::move(*undo->removed);
            Index(object);
            break;
        }
        }
    }
    MarkDurable();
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
            auto found = undo.removed->attributes.find(attribute);
            return found == undo.removed->attributes.end() ? nullptr : &found->second;
        }
    }
    const ObjectRecord* object = Find(id);
    if (!object)
        return nullptr;
    auto found = object->attributes.find(attribute);
    return found == object->attributes.end() ? nullptr : &found->second;
}

bool ConfigurationData::DurablyExists(const GUID& id) const {
    for (const Undo& undo : journal_)
        if (undo.object == id && undo.kind != Undo::Attribute)
            return undo.kind == Undo::Removed;
    return Find(id) != nullptr;
}

std::vector<GUID> ConfigurationData::ObjectsOf(const std::vector<GUID>& classes) const {
    std::vector<std::pair<uint64_t, GUID>> found;
    for (const GUID& cls : classes) {
        auto index = byClass_.find(cls);
        if (index != byClass_.end())
            found.insert(found.end(), index->second.begin(), index->second.end());
    }
    if (classes.size() > 1)
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GUID> ids;
    ids.reserve(found.size());
    for (const auto& entry : found)
        ids.push_back(entry.second);
    return ids;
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
