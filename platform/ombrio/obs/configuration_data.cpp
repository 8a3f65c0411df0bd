/*
 * Holds a configuration's object records, indexes them by class and by text, and journals changes
 * so that they can be reported or taken back. Create, Remove, Write and Append add journal
 * entries; Changes reads them forwards for the net result, and Revert undoes them backwards.
 * MarkDurable empties the journal and steps the generation, whose stamps on records and attributes
 * tell whether an old value is saved already. Handles survive the loss of their record in
 * waitingHandles_, keyed by id.
 */
#include "configuration_data.h"

#include <algorithm>
#include <cstring>

namespace obs {

namespace {

// The same value: doubles by their bits, so that a write of -0 over 0 is a change.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    // Comparing bits also makes a NaN equal to itself, so writing the same NaN again is no change,
    // as it would be with ==.
    if (const auto* real = std::get_if<double>(&a))
        return std::memcmp(real, &std::get<double>(b), sizeof *real) == 0;
    return a == b;
}

// The journal keeps its room between commits unless a large change (a file loaded, a configuration
// built) has made it large.
constexpr size_t kKeptJournalRoom = 4096;

} // namespace

ObjectRecord* ConfigurationData::Search(const GUID& id) {
    return objects_.Find(id);
}

// The attributes must be in place before this call, since the text index takes its keys from their
// values.
void ConfigurationData::Index(ObjectRecord& object) {
    byClass_[object.cls].Add(object);
    for (ULONG attribute : indexedTexts_)
        if (const Attribute* found = object.attributes.Find(attribute))
            IndexText(object, attribute, found->value);
}

// Finds the entries by the record's present class and texts, so it has to run before either
// changes and before the record is freed.
void ConfigurationData::Unindex(const ObjectRecord& object) {
    if (auto found = byClass_.find(object.cls); found != byClass_.end())
        found->second.Remove(object);
    for (ULONG attribute : indexedTexts_)
        if (const Attribute* found = object.attributes.Find(attribute))
            UnindexText(object, attribute, found->value);
}

size_t ConfigurationData::TextKeyHash::operator()(const TextKey& key) const noexcept {
    return GuidHash()(key.cls) * 31 + key.attribute * 17 + key.hash;
}

void ConfigurationData::IndexText(ObjectRecord& object, ULONG attribute, const Value& value) {
    if (const auto* text = std::get_if<std::wstring>(&value))
        byText_[{object.cls, attribute, std::hash<std::wstring>()(*text)}].Add(object);
}

void ConfigurationData::UnindexText(const ObjectRecord& object, ULONG attribute, const Value& value) {
    const auto* text = std::get_if<std::wstring>(&value);
    if (!text)
        return;
    auto found = byText_.find({object.cls, attribute, std::hash<std::wstring>()(*text)});
    if (found == byText_.end())
        return;
    found->second.Remove(object);
    // Each distinct text has a key of its own, so lists left empty would pile up as texts change.
    // Class lists stay when they become empty.
    if (found->second.Empty())
        byText_.erase(found);
}

// A null `before` means the attribute is being added, a null `after` that it is going away. Call
// it while the old value is still intact, because its hash leads to the entry to remove.
void ConfigurationData::TextChanging(ObjectRecord& object, ULONG attribute, const Value* before,
                                     const Value* after) {
    if (std::find(indexedTexts_.begin(), indexedTexts_.end(), attribute) == indexedTexts_.end())
        return;
    if (before)
        UnindexText(object, attribute, *before);
    if (after)
        IndexText(object, attribute, *after);
}

// Takes the record out of the table without freeing it: Remove then gives it to the journal, and
// Revert deletes it. Its handle waits under the id until Returned puts it on a record with that id
// again.
void ConfigurationData::Erase(ObjectRecord& record) {
    if (record.handle) {
        waitingHandles_[record.id] = record.handle;
        record.handle = nullptr;
    }
    objects_.Erase(record.id);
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

// The handle is compared as well as the id, so that forgetting an old handle leaves another one
// registered under the same id alone.
void ConfigurationData::Forget(const GUID& id, const StoredObject* handle) {
    if (ObjectRecord* object = Find(id); object && object->handle == handle) {
        object->handle = nullptr;
        return;
    }
    auto waiting = waitingHandles_.find(id);
    if (waiting != waitingHandles_.end() && waiting->second == handle)
        waitingHandles_.erase(waiting);
}

ObjectRecord& ConfigurationData::Create(const GUID& id, const GUID& cls, AttributeList attributes) {
    ObjectRecord* object = objects_.Find(id);
    if (object) { // a record made anew under its id keeps its handle
        *object = ObjectRecord{std::move(attributes), generation_, generation_, object->handle, id, cls,
                               nextSequence_++};
    } else {
        auto made = std::make_unique<ObjectRecord>(
            ObjectRecord{std::move(attributes), generation_, generation_, nullptr, id, cls, nextSequence_++});
        // The unique_ptr lets go only after Insert, so a record whose insertion throws is still
        // freed. From then on the table holds a bare pointer, and whoever takes the record out
        // must see to its deletion.
        objects_.Insert(made.get());
        object = made.release();
        Returned(*object);
    }
    Index(*object);
    // This entry is enough to undo later writes too: while `created` equals the current generation
    // they are not journaled, since a revert drops the whole record.
    journal_.push_back({Undo::Created, id, 0, std::nullopt, nullptr});
    return *object;
}

// The journal keeps the record itself, for a revert to take back.
void ConfigurationData::Remove(const GUID& id) {
    ObjectRecord* found = objects_.Find(id);
    if (!found)
        return;
    Unindex(*found);
    // The entry is added while the record is still in the table and receives ownership last, once
    // the table has let go of it.
    journal_.push_back({Undo::Removed, id, 0, std::nullopt, nullptr});
    Erase(*found);
    journal_.back().removed.reset(found);
}

// Saves the old value before the first change in a generation. In generation 7, an attribute
// stamped 5 is copied to the journal and stamped 7; a second write finds the 7 and adds nothing,
// so the entry keeps the value of the last commit.
bool ConfigurationData::Journaled(ObjectRecord& object, Attribute& current) {
    if (current.journaled == generation_ || object.created == generation_)
        return false;
    journal_.push_back({Undo::Attribute, object.id, current.id, current.value, nullptr});
    current.journaled = generation_;
    return true;
}

bool ConfigurationData::Write(ObjectRecord& object, ULONG attribute, Value value) {
    return Write(object, object.attributes.Find(attribute), attribute, std::move(value));
}

// `current` must be the object's own entry for `attribute`, or null if it has none. With `marked`
// set, the object's `written` stamp is left as it is. False means that the value was the same and
// nothing was touched.
bool ConfigurationData::Write(ObjectRecord& object, Attribute* current, ULONG attribute, Value value,
                              bool marked) {
    if (current && Same(current->value, value))
        return false;
    if (!marked)
        object.written = generation_;
    if (!indexedTexts_.empty())
        TextChanging(object, attribute, current ? &current->value : nullptr, &value);
    if (current) {
        Journaled(object, *current);
        current->value = std::move(value);
        return true;
    }
    const bool created = object.created == generation_;
    // The empty old value tells Revert to erase the attribute. The new entry is stamped with this
    // generation below, so further writes to it are not journaled.
    if (!created)
        journal_.push_back({Undo::Attribute, object.id, attribute, std::nullopt, nullptr});
    // Asked before Insert, which will then leave spare room that MarkDurable gives back. The id is
    // noted rather than a pointer because the record may be gone by then.
    if (object.attributes.Full())
        grown_.push_back(object.id);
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
    // The whole list is copied only for the first append in a generation; later ones just add
    // their entry. The attribute must hold a GUID list, or std::get throws.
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
    // The second pass reduces the collected flags to one kind by looking at whether the object
    // exists now. An object removed and made again is reported as created, with all its present
    // attributes; one written and then removed is reported as removed.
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
            // `at` finds its entry: an object that is gone here was not created in this span, so a
            // Removed entry supplied its last record.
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
    // Removed records are freed here with the entries that own them.
    journal_.clear();
    if (journal_.capacity() > kKeptJournalRoom)
        journal_ = decltype(journal_)();
    for (const GUID& id : grown_)
        if (ObjectRecord* object = Find(id))
            object->attributes.Fit();
    grown_.clear();
    if (grown_.capacity() > kKeptJournalRoom)
        grown_ = decltype(grown_)();
    // One step makes all stamps old without visiting a record: an attribute stamped 7 is journaled
    // again on its first write in generation 8.
    ++generation_;
}

void ConfigurationData::Revert() {
    // Backwards, each entry meets the state it left behind. After a removal and a new creation
    // under one id, the new record goes first and frees the id for the old one, which also gets
    // the handle back.
    for (auto undo = journal_.rbegin(); undo != journal_.rend(); ++undo) {
        switch (undo->kind) {
        case Undo::Attribute:
            if (ObjectRecord* object = Find(undo->object)) {
                Attribute* current = object->attributes.Find(undo->attribute);
                // The text index needs both values, so it is updated before the old one is moved
                // out of the journal or the current one erased.
                if (!indexedTexts_.empty())
                    TextChanging(*object, undo->attribute, current ? &current->value : nullptr,
                                 undo->before ? &*undo->before : nullptr);
                if (!undo->before)
                    object->attributes.Erase(undo->attribute);
                else if (current)
                    current->value = std::move(*undo->before);
                else
                    object->attributes.Insert(undo->attribute, std::move(*undo->before));
            }
            break;
        case Undo::Created:
            if (ObjectRecord* found = objects_.Find(undo->object)) {
                Unindex(*found);
                Erase(*found);
                delete found;
            }
            break;
        case Undo::Removed: {
            // Every later creation under the id was taken back before: the id is free.
            ObjectRecord& object = *undo->removed;
            objects_.Insert(&object);
            undo->removed.release();
            Returned(object);
            Index(object);
            break;
        }
        }
    }
    // The generation has to move on here too: with the old one, stamped attributes would pass for
    // journaled although the journal is now empty.
    MarkDurable();
}

// The records go class by class in the order the objects were made, which is the order their memory
// was handed out in, rather than in the order of the ids' hashes, which jumps across it.
void ConfigurationData::FreeRecords() {
    ForEachListed([&](const ListedObject& listed) {
        // Handles are kept for the case that an object with the same id is created later, as when
        // the configuration is loaded again.
        if (listed.record->handle)
            waitingHandles_[listed.id] = listed.record->handle;
        delete listed.record;
    });
    objects_.Clear();
}

// indexedTexts_ stays, so records created afterwards enter the text index at once; waitingHandles_
// stays for their handles.
void ConfigurationData::Clear() {
    FreeRecords();
    byClass_ = decltype(byClass_)();
    byText_ = decltype(byText_)();
    journal_ = decltype(journal_)();
    grown_ = decltype(grown_)();
    ++erasures_;
    recent_ = nullptr;
    ++generation_;
}

// The first entry that concerns the value decides, as it is closest to the last commit. If 5 was
// written to 6 and the object then removed, the write's entry comes first and gives 5, though the
// removed record holds 6. The pointer must not be kept past the next change, commit or revert.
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
    // The first creation or removal tells: an object that was removed first existed at the last
    // commit, one that was created first did not.
    for (const Undo& undo : journal_)
        if (undo.object == id && undo.kind != Undo::Attribute)
            return undo.kind == Undo::Removed;
    return Find(id) != nullptr;
}

namespace {

// The objects of the lists in creation order.
std::vector<ListedObject> InCreationOrder(const std::vector<const ObjectsInOrder*>& lists) {
    size_t count = 0;
    for (const ObjectsInOrder* list : lists)
        count += list->Count();
    std::vector<ListedObject> objects;
    objects.reserve(count);
    // One list is in creation order already; the members of several are merged by it.
    if (lists.size() == 1) {
        lists[0]->AppendObjectsTo(objects);
        return objects;
    }
    std::vector<ObjectsInOrder::Member> found;
    found.reserve(count);
    for (const ObjectsInOrder* list : lists)
        list->AppendTo(found);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
    for (const ObjectsInOrder::Member& member : found)
        objects.push_back(member.object);
    return objects;
}

} // namespace

// Looks up just the classes given, so derived ones must be listed too, as Catalogue::WithDerived
// does. A class listed twice gives its objects twice.
std::vector<ListedObject> ConfigurationData::ObjectsOf(const std::vector<GUID>& classes) const {
    std::vector<const ObjectsInOrder*> lists;
    for (const GUID& cls : classes)
        if (auto index = byClass_.find(cls); index != byClass_.end())
            lists.push_back(&index->second);
    return InCreationOrder(lists);
}

std::vector<ListedObject> ConfigurationData::ObjectsWithText(const std::vector<GUID>& classes,
                                                             ULONG attribute, const std::wstring& text) {
    // The first search for an attribute indexes it over all classes, not only those asked for;
    // from then on Index, Unindex and TextChanging keep it current.
    if (std::find(indexedTexts_.begin(), indexedTexts_.end(), attribute) == indexedTexts_.end()) {
        indexedTexts_.push_back(attribute);
        std::vector<ObjectsInOrder::Member> members;
        for (const auto& [cls, list] : byClass_) {
            members.clear();
            list.AppendTo(members);
            for (const ObjectsInOrder::Member& member : members)
                if (const Attribute* found = member.object.record->attributes.Find(attribute))
                    IndexText(*member.object.record, attribute, found->value);
        }
    }
    // The keys hold the text's hash, not the text, so objects with a different text of the same
    // hash are returned as well.
    const size_t hash = std::hash<std::wstring>()(text);
    std::vector<const ObjectsInOrder*> lists;
    for (const GUID& cls : classes)
        if (auto index = byText_.find({cls, attribute, hash}); index != byText_.end())
            lists.push_back(&index->second);
    return InCreationOrder(lists);
}

std::vector<const ObjectRecord*> ConfigurationData::AllObjects() const {
    std::vector<const ObjectRecord*> all;
    all.reserve(objects_.Size());
    objects_.ForEach([&](const ObjectRecord* object) { all.push_back(object); });
    // The table's own order follows the ids, so the creation order is restored by sequence.
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->sequence < b->sequence; });
    return all;
}

} // namespace obs
