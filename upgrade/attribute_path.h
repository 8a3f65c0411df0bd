// Writing one attribute value, given as text, into an object reached from a root object by a short
// path of references. The store converts the text by the attribute's own type.
#pragma once

#include <obs.h>

// Step codes of a path. Any other code sets the attribute; the codes the step tables put on their
// setting step (2, 3, 4, 9) are recorded with the rows but have no effect.
inline constexpr ULONG kFollowReference = 5;  // go to the object the reference attribute names
inline constexpr ULONG kTakeListElement = 12; // go to element `value` (decimal) of the reference array
inline constexpr ULONG kSetU32Text = 2;
inline constexpr ULONG kSetF64Text = 3;
inline constexpr ULONG kSetStringText = 4;
inline constexpr ULONG kSetU32ArrayText = 9;

struct AttrPathStep {
    ULONG attributeId;
    ULONG typeCode;
    // kTakeListElement: the element index in decimal; kFollowReference: not read; otherwise the value.
    const char* value;
};

// Walks the path from the root: S_OK for an empty path, else the HRESULT of the last store operation.
// A failing step ends the walk with its failure. A reference that names no object and a list shorter
// than the index end the walk with the read's success code, before anything is written. The caller
// keeps its reference to the root; no reference stays held after the call.
HRESULT SetAttributeByPath(IobsObject* root, const AttrPathStep* path, ULONG count);
