// Making the name of a stored object unique among the objects of its class in its configuration.
#pragma once

#include <obs.h>

#include <string>

// When another object of the object's class bears its name (for a two-axis logical device, also an
// object of the Q62x class), renames the object with a number (1, 2, ...) until no other bears it.
// Answers 1 when the name is unique in the end, 0 when the configuration cannot be had or a store
// operation fails; a failing pass leaves the object with the name it wrote last. Commits nothing and
// lets no CobsException out.
int EnsureUniqueName(IobsObject* object);

// The passes of the check, from the counter given: each pass searches the name and, when it is taken,
// writes the next numbered name. Runs as a loop, so a long chain of taken names needs no deep stack.
int MakeNameUnique(IobsObject* object, IobsStorage* storage, int counter);

// The name that follows a taken one in the pass with this counter: a number after a space (or a name
// of digits only) is replaced, any other name gets a space and the number.
std::wstring NumberedName(const std::wstring& name, int counter);
