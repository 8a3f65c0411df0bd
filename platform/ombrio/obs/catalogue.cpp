/*
 * Reads component records into classes, default contents and versions, and answers questions about
 * a class's ancestry. Load works on a copy of the catalogue, adding common attributes, then
 * classes, then templates, and moves the copy into place once every check has passed. Each
 * addition is checked against what the copy holds already, so a base must come before its derived
 * classes. Template records become ObjectTemplate trees first; AddTemplate then checks their
 * members against the known classes.
 */
#include "catalogue.h"

namespace obs {

namespace {

// std::wstring cannot be built from a null pointer, so a record without a name gets an empty one.
std::wstring Text(LPCWSTR text) {
    return text ? text : L"";
}

std::wstring Describe(const GUID& id) {
    return *Wide(GuidText(id));
}

bool ValidAttribute(ULONG attribute) {
    return TypeOf(attribute).has_value();
}

// The outermost template or member list is at depth 0, so contents nested 16 levels below it are
// read and the 17th level is refused. The bound also ends the recursion on records that point back
// at themselves.
constexpr int kDeepestContents = 16;

HRESULT ReadContents(const OBS_OBJECT_TEMPLATE& source, int depth, ObjectTemplate& contents,
                     std::wstring& message);

// Appends as it reads, so after a failure `contents` still holds the members read before it and
// the caller has to drop it.
HRESULT ReadMemberList(ULONG count, const OBS_DEFAULT_MEMBER* members, int depth, ObjectTemplate& contents,
                       std::wstring& message) {
    for (ULONG k = 0; k < count; ++k) {
        const OBS_DEFAULT_MEMBER& m = members[k];
        DefaultMember member{m.attribute, m.cls, m.count, m.ownerList, m.backList, nullptr};
        if (m.contents) {
            auto own = std::make_shared<ObjectTemplate>();
            if (HRESULT hr = ReadContents(*m.contents, depth + 1, *own, message); FAILED(hr))
                return hr;
            member.contents = std::move(own);
        }
        contents.members.push_back(std::move(member));
    }
    return S_OK;
}

HRESULT ReadContents(const OBS_OBJECT_TEMPLATE& source, int depth, ObjectTemplate& contents,
                     std::wstring& message) {
    if (depth > kDeepestContents) {
        message = L"The default contents of the class " + Describe(source.cls) + L" nest too deep.";
        return E_INVALIDARG;
    }
    for (ULONG k = 0; k < source.valueCount; ++k) {
        const OBS_DEFAULT_VALUE& value = source.values[k];
        auto type = TypeOf(value.attribute);
        // An attribute without a type and a text that does not parse both end as an empty
        // optional; a null text is parsed as an empty one.
        auto parsed = type ? ParseValue(*type, value.text ? value.text : "") : std::nullopt;
        if (!parsed) {
            message = L"A default value of the class " + Describe(source.cls) + L" cannot be read.";
            return E_INVALIDARG;
        }
        contents.values.emplace_back(value.attribute, std::move(*parsed));
    }
    return ReadMemberList(source.memberCount, source.members, depth, contents, message);
}

} // namespace

HRESULT ReadTemplate(const OBS_OBJECT_TEMPLATE& source, ObjectTemplate& contents, std::wstring& message) {
    return ReadContents(source, 0, contents, message);
}

HRESULT ReadMembers(ULONG count, const OBS_DEFAULT_MEMBER* members, ObjectTemplate& contents,
                    std::wstring& message) {
    return ReadMemberList(count, members, 0, contents, message);
}

HRESULT Catalogue::AddClass(const GUID& id, const GUID& base, const std::wstring& name,
                            const std::vector<std::pair<ULONG, std::wstring>>& attributes,
                            std::wstring& message) {
    // GUID_NULL cannot be a class id: as a base it means none, and in templates_ it is the key for
    // every new object's contents.
    if (id == GUID_NULL || classes_.count(id)) {
        message = L"The class " + Describe(id) + L" is defined twice or has no id.";
        return E_INVALIDARG;
    }
    // Requiring the base to be there already also keeps the ancestry free of loops, a class naming
    // itself included, so Chain comes to an end.
    if (base != GUID_NULL && !classes_.count(base)) {
        message = L"The base " + Describe(base) + L" of the class " + Describe(id) + L" is not defined.";
        return E_INVALIDARG;
    }
    ClassInfo info{id, base, name, {}, {}};
    for (const auto& [attribute, attributeName] : attributes) {
        if (!ValidAttribute(attribute)) {
            message = L"The class " + Describe(id) + L" declares an attribute without a value type.";
            return E_INVALIDARG;
        }
        info.attributes[attribute] = attributeName;
    }
    classes_.emplace(id, std::move(info));
    if (base != GUID_NULL)
        classes_[base].derived.push_back(id);
    return S_OK;
}

HRESULT Catalogue::AddTemplate(const GUID& cls, const ObjectTemplate& contents, std::wstring& message) {
    if (cls != GUID_NULL && !classes_.count(cls)) {
        message = L"Default contents for the undefined class " + Describe(cls) + L".";
        return E_INVALIDARG;
    }
    if (!ValidMembers(contents)) {
        message = L"A default member of the class " + Describe(cls) + L" is not a valid reference.";
        return E_INVALIDARG;
    }
    // Templates for one class add up in the order they arrive. The copied members share their
    // nested contents through the shared_ptr.
    ObjectTemplate& target = templates_[cls];
    target.values.insert(target.values.end(), contents.values.begin(), contents.values.end());
    target.members.insert(target.members.end(), contents.members.begin(), contents.members.end());
    return S_OK;
}

bool Catalogue::ValidMembers(const ObjectTemplate& contents) const {
    for (const DefaultMember& member : contents.members) {
        auto type = TypeOf(member.attribute);
        bool holder = type == ValueType::Reference || type == ValueType::ReferenceArray;
        // An ownerList or backList of 0 means that the member names no such list.
        auto isList = [](ULONG list) { return list == 0 || TypeOf(list) == ValueType::ReferenceArray; };
        if (!holder || !classes_.count(member.cls) || !isList(member.ownerList) || !isList(member.backList) ||
            (member.contents && !ValidMembers(*member.contents)))
            return false;
    }
    return true;
}

HRESULT Catalogue::Load(const OBS_COMPONENT& component, std::wstring& message) {
    // The final move replaces the maps, so pointers that Find, Chain or Template gave before a
    // successful Load must not be used after it.
    Catalogue loaded = *this;
    for (ULONG i = 0; i < component.commonAttributeCount; ++i) {
        const OBS_ATTRIBUTE_DEFINITION& definition = component.commonAttributes[i];
        if (!ValidAttribute(definition.attribute)) {
            message = L"A common attribute has no value type.";
            return E_INVALIDARG;
        }
        loaded.common_[definition.attribute] = Text(definition.name);
    }
    for (ULONG i = 0; i < component.classCount; ++i) {
        const OBS_CLASS_DEFINITION& definition = component.classes[i];
        std::vector<std::pair<ULONG, std::wstring>> attributes;
        for (ULONG k = 0; k < definition.attributeCount; ++k)
            attributes.emplace_back(definition.attributes[k].attribute, Text(definition.attributes[k].name));
        if (HRESULT hr =
                loaded.AddClass(definition.id, definition.base, Text(definition.name), attributes, message);
            FAILED(hr))
            return hr;
    }
    for (ULONG i = 0; i < component.templateCount; ++i) {
        const OBS_OBJECT_TEMPLATE& source = component.templates[i];
        ObjectTemplate contents;
        if (HRESULT hr = ReadTemplate(source, contents, message); FAILED(hr))
            return hr;
        if (HRESULT hr = loaded.AddTemplate(source.cls, contents, message); FAILED(hr))
            return hr;
    }
    loaded.components_.push_back({component.id, component.dataVersion});
    *this = std::move(loaded);
    return S_OK;
}

const ClassInfo* Catalogue::Find(const GUID& cls) const {
    auto found = classes_.find(cls);
    return found == classes_.end() ? nullptr : &found->second;
}

std::vector<GUID> Catalogue::WithDerived(const GUID& cls) const {
    std::vector<GUID> result{cls};
    // The vector grows while it is walked, hence the index instead of an iterator. If A has the
    // derived classes B and C, and B has D, the result is A, B, C, D. An unknown class yields just
    // itself.
    for (size_t i = 0; i < result.size(); ++i)
        if (const ClassInfo* info = Find(result[i]))
            result.insert(result.end(), info->derived.begin(), info->derived.end());
    return result;
}

std::vector<const ClassInfo*> Catalogue::Chain(const GUID& cls) const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* info = Find(cls); info; info = info->base == GUID_NULL ? nullptr : Find(info->base))
        chain.insert(chain.begin(), info);
    return chain;
}

bool Catalogue::Declares(const GUID& cls, ULONG attribute) const {
    if (common_.count(attribute))
        return true;
    for (const ClassInfo* info : Chain(cls))
        if (info->attributes.count(attribute))
            return true;
    return false;
}

// Gives the contents registered for exactly this class; those of its bases and of GUID_NULL are
// not merged in.
const ObjectTemplate* Catalogue::Template(const GUID& cls) const {
    auto found = templates_.find(cls);
    return found == templates_.end() ? nullptr : &found->second;
}

} // namespace obs
