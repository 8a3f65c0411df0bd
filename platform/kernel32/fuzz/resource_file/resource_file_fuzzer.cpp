// The resources a library carries, in the resource compiler's binary format, read as FindResource
// reads them: bytes that are not in the format give no entries, and every entry read lies within
// the bytes.
#include "fuzz_input.h"

#include "resource_file.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of the exact size, so that a read past the end is caught.
    const std::vector<BYTE> bytes(data, data + size);
    const std::optional<std::vector<standin::ResourceEntry>> entries =
        standin::ReadResourceFile(bytes.data(), size);
    if (!entries)
        return 0;
    for (const standin::ResourceEntry& entry : *entries) {
        const size_t start = static_cast<size_t>(entry.data - bytes.data());
        fuzzing::Require(entry.data >= bytes.data() && start <= size && entry.size <= size - start,
                         "a resource's data lies outside the bytes read");
    }
    return 0;
}
