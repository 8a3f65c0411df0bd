#include "upgrade/attribute_path.h"

#include "delay_load/obsutils.h"
#include "store/obs_pointers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace {

std::optional<ULONG> ParseIndex(const char* text) {
    ULONG index = 0;
    const char* end = text + std::strlen(text);
    auto [next, error] = std::from_chars(text, end, index);
    if (error != std::errc() || next != end || text == end)
        return std::nullopt;
    return index;
}

// Where the walk stands, and whether it goes on.
struct Walk {
    IobsObjectPtr current;
    HRESULT result = S_OK;
    bool ended = false;
};

void FollowReference(Walk& walk, ULONG attributeId) {
    IobsObjectPtr target;
    walk.result = walk.current->GetReference(attributeId, &target);
    if (FAILED(walk.result))
        return;
    if (!target) {
        walk.ended = true;
        return;
    }
    walk.current = std::move(target);
}

// No reference array of a stored object holds more elements than this; an index beyond it can name
// none, so it is answered as a list that is too short, without a read.
constexpr ULONG kLargestIndex = 0xFFFF;

void TakeListElement(Walk& walk, ULONG attributeId, const char* indexText) {
    const std::optional<ULONG> index = ParseIndex(indexText);
    if (!index) {
        walk.result = E_INVALIDARG;
        return;
    }
    if (*index > kLargestIndex) {
        walk.ended = true;
        return;
    }
    const ULONG wanted = *index + 1;
    std::vector<IobsObject*> elements(wanted, nullptr);
    ULONG fetched = 0;
    walk.result = walk.current->GetReferenceArray(attributeId, wanted, elements.data(), &fetched);
    // The store's references move into the list; all but the element taken go with it.
    std::vector<IobsObjectPtr> held(std::min(fetched, wanted));
    for (size_t i = 0; i < held.size(); ++i)
        held[i].Attach(elements[i]);
    if (FAILED(walk.result))
        return;
    if (fetched != wanted || !held[*index]) {
        walk.ended = true;
        return;
    }
    walk.current = std::move(held[*index]);
}

} // namespace

HRESULT SetAttributeByPath(IobsObject* root, const AttrPathStep* path, ULONG count) {
    Walk walk{IobsObjectPtr(root)};
    for (ULONG i = 0; i < count && !walk.ended && SUCCEEDED(walk.result); ++i) {
        const AttrPathStep& step = path[i];
        if (step.typeCode == kFollowReference)
            FollowReference(walk, step.attributeId);
        else if (step.typeCode == kTakeListElement)
            TakeListElement(walk, step.attributeId, step.value);
        else
            walk.result = obsSetAttributeValueFromString(walk.current, step.attributeId, step.value);
    }
    return walk.result;
}
