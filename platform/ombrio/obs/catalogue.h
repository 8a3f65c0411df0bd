// The class catalogue of the store: classes with their bases and attributes, the default contents
// of new objects, and the data components with their versions.
#pragma once

#include "value.h"

#include <obscomponent.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace obs {

struct ClassInfo {
    GUID id;
    GUID base; // GUID_NULL for none
    std::wstring name;
    std::map<ULONG, std::wstring> attributes; // declared by this class itself
    std::vector<GUID> derived;
};

struct ObjectTemplate;

struct DefaultMember {
    ULONG attribute;
    GUID cls;
    ULONG count;
    ULONG ownerList;
    ULONG backList;
    std::shared_ptr<const ObjectTemplate> contents; // added to each member after its class's defaults
};

struct ObjectTemplate {
    std::vector<std::pair<ULONG, Value>> values;
    std::vector<DefaultMember> members;
};

// Reads a template record (members' own contents included); on a failure the message says why.
HRESULT ReadTemplate(const OBS_OBJECT_TEMPLATE& source, ObjectTemplate& contents, std::wstring& message);
HRESULT ReadMembers(ULONG count, const OBS_DEFAULT_MEMBER* members, ObjectTemplate& contents,
                    std::wstring& message);

struct Component {
    GUID id;
    ULONG version;
};

class Catalogue {
public:
    // Adds the component's classes, templates and version; on a failure nothing is added and the
    // message says why.
    HRESULT Load(const OBS_COMPONENT& component, std::wstring& message);
    HRESULT AddClass(const GUID& id, const GUID& base, const std::wstring& name,
                     const std::vector<std::pair<ULONG, std::wstring>>& attributes, std::wstring& message);
    // Appends to the class's default contents; GUID_NULL names the contents of every new object.
    HRESULT AddTemplate(const GUID& cls, const ObjectTemplate& contents, std::wstring& message);

    const ClassInfo* Find(const GUID& cls) const;
    // The class and every class derived from it, the class first.
    std::vector<GUID> WithDerived(const GUID& cls) const;
    // The class's chain from the root base down to the class.
    std::vector<const ClassInfo*> Chain(const GUID& cls) const;
    bool Declares(const GUID& cls, ULONG attribute) const;
    const ObjectTemplate* Template(const GUID& cls) const;
    const std::vector<Component>& Components() const { return components_; }
    bool Empty() const { return classes_.empty(); }
    // Why no data dictionary gave the classes ("the data dictionary Z:\...\AXVDD.dll cannot be
    // loaded ..."), for the messages of what the catalogue lacks; empty when one did.
    const std::wstring& Problem() const { return problem_; }
    void SetProblem(std::wstring problem) { problem_ = std::move(problem); }
    // " (...: the reason)" when the catalogue has a problem, to follow a message of a class it lacks.
    std::wstring ProblemNote() const {
        return problem_.empty() ? std::wstring() : L" (the store has no classes: " + problem_ + L")";
    }

private:
    bool ValidMembers(const ObjectTemplate& contents) const;

    std::unordered_map<GUID, ClassInfo, GuidHash> classes_;
    std::unordered_map<GUID, ObjectTemplate, GuidHash> templates_;
    std::map<ULONG, std::wstring> common_;
    std::vector<Component> components_;
    std::wstring problem_;
};

} // namespace obs
