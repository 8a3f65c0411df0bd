/*
 * Reads and writes firmware images, a short text header closed by an empty line and followed by
 * the raw payload, and tells why an image does not fit a board. ReadImage and WriteImage depend on
 * the same field order, so a change to one needs the other. The functions in standin::queldown let
 * other code build an image from plain values and name the installed one.
 */
#include "firmware_image.h"

#include <standin/queldown.h>

#include <charconv>
#include <sstream>

namespace queldown {

namespace {

constexpr char kMagic[] = "QUELLANT FIRMWARE 1";
// The header never takes more than this; a longer one is no header of the format.
constexpr size_t kLongestHeader = 512;

// The value of the header line "<name> <value>".
bool ReadField(std::istringstream& header, const char* name, std::string& value) {
    std::string line;
    if (!std::getline(header, line))
        return false;
    const std::string prefix = std::string(name) + " ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = line.substr(prefix.size());
    return !value.empty();
}

bool ReadNumber(std::istringstream& header, const char* name, unsigned long& number) {
    std::string text;
    if (!ReadField(header, name, text))
        return false;
    // The whole text has to be digits: "31" gives 31, while "31x" stops early, and "+31", " 31" or
    // an overflowing number is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<FirmwareImage> ReadImage(const std::string& bytes, std::string* reason) {
    const size_t headerEnd = bytes.find("\n\n");
    if (bytes.compare(0, sizeof kMagic - 1, kMagic) != 0 || headerEnd == std::string::npos ||
        headerEnd > kLongestHeader) {
        *reason = "it does not begin with a firmware image header";
        return std::nullopt;
    }
    // The first newline of the empty line is kept, so the last field ends like the others.
    std::istringstream header(bytes.substr(0, headerEnd + 1));
    std::string magic;
    // Skips the magic line, which leaves the stream at the family field.
    std::getline(header, magic);
    FirmwareImage image;
    unsigned long family = 0;
    unsigned long boardType = 0;
    unsigned long size = 0;
    if (!ReadNumber(header, "family", family) || !ReadNumber(header, "board-type", boardType) ||
        !ReadField(header, "version", image.version) || !ReadNumber(header, "size", size)) {
        *reason = "its header is incomplete";
        return std::nullopt;
    }
    const size_t payloadStart = headerEnd + 2;
    // With headerEnd at 70 the payload starts at 72, so a file of 100 bytes must state size 28;
    // missing and extra bytes are both refused. The subtraction cannot wrap, as both newlines were
    // found.
    if (size > standin::queldown::kLargestImage || bytes.size() - payloadStart != size) {
        *reason = "its size does not match its header";
        return std::nullopt;
    }
    image.family = static_cast<ULONG>(family);
    image.boardType = static_cast<ULONG>(boardType);
    image.payload = bytes.substr(payloadStart);
    return image;
}

std::string WriteImage(const FirmwareImage& image) {
    return std::string(kMagic) + "\nfamily " + std::to_string(image.family) + "\nboard-type " +
           std::to_string(image.boardType) + "\nversion " + image.version + "\nsize " +
           std::to_string(image.payload.size()) + "\n\n" + image.payload;
}

std::string MismatchWith(const FirmwareImage& image, const standin::driver::Board& board) {
    if (image.family != board.family)
        return "the image is for boards of driver family " + std::to_string(image.family) +
               ", the board is of family " + std::to_string(board.family);
    // Type 0 fits any type, but only after the family has matched.
    if (image.boardType != 0 && image.boardType != board.type)
        return "the image is for boards of type " + std::to_string(image.boardType) +
               ", the board is of type " + std::to_string(board.type);
    return {};
}

} // namespace queldown

namespace standin::queldown {

std::string FirmwareImage(ULONG family, ULONG boardType, const std::string& version,
                          const std::string& payload) {
    // The leading :: is needed, since a plain queldown would mean standin::queldown here.
    return ::queldown::WriteImage({family, boardType, version, payload});
}

std::string InstalledImageName(ULONG family) {
    return "family-" + std::to_string(family) + ".qfw";
}

} // namespace standin::queldown
