// The sizes in the reasons of the whole-file functions.
#include <standin/whole_files.h>

namespace standin {

std::string SizeText(size_t bytes) {
    constexpr size_t kMebibyte = size_t{1} << 20;
    return bytes % kMebibyte == 0 ? std::to_string(bytes / kMebibyte) + " MiB"
                                  : std::to_string(bytes) + " bytes";
}

} // namespace standin
