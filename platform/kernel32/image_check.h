// The check of a library's image before it is mapped, as the platform's loader checks a file's headers
// before it maps its sections. Shared by the kernel32 sources only.
#pragma once

#include <optional>
#include <string>

namespace kernel {

// Why the open file is no library image this system can map ("the file is cut off inside its
// segments"); nothing when it is an i386 shared object whose header, program headers, loaded segments
// and dynamic section lie inside the file, and whose dynamic table points into its loaded segments.
std::optional<std::string> ImageProblem(int descriptor);

} // namespace kernel
