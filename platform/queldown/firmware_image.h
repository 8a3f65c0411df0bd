// The firmware image format of standin/queldown.h: reading an image, and checking it against a board.
#pragma once

#include <standin/driver.h>

#include <optional>
#include <string>

namespace queldown {

struct FirmwareImage {
    ULONG family = 0;
    ULONG boardType = 0; // 0: any board of the family
    std::string version;
    std::string payload;
};

// The image in the bytes, or nothing with the reason in *reason.
std::optional<FirmwareImage> ReadImage(const std::string& bytes, std::string* reason);
std::string WriteImage(const FirmwareImage& image);
// Why the image does not fit the board; empty when it does.
std::string MismatchWith(const FirmwareImage& image, const standin::driver::Board& board);

} // namespace queldown
