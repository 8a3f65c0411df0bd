// A package stream: an IStream over bytes that the package keeps, so that the data stay after the
// stream is released.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <memory>
#include <vector>

namespace ombrio {

using StreamBytes = std::shared_ptr<std::vector<BYTE>>;

// A stream over the bytes from their start, with one reference; null when out of memory.
IStream* NewPackageStream(StreamBytes bytes);

} // namespace ombrio
