// Test and host interface of the firmware library stand-in (QuelDown.dll): the firmware image format
// its download dialog reads, what the dialog was asked for and what it wrote to the boards.
//
// An image is a header of text lines followed by its payload:
//   QUELLANT FIRMWARE 1
//   family 3000
//   board-type 0        (the board type code it is for; 0 for any board of the family)
//   version 4.12
//   size 1024           (the payload's size in bytes)
//   <an empty line, then exactly that many bytes>
// The installed images, one per driver family, are "Firmware\family-<family>.qfw" in the library's
// folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace standin::queldown {

inline constexpr size_t kLargestImage = 1024 * 1024;

std::string FirmwareImage(ULONG family, ULONG boardType, const std::string& version,
                          const std::string& payload);
// "family-3000.qfw"
std::string InstalledImageName(ULONG family);

// The operations the download dialogs were asked for, "Operation(arguments)", in order.
std::vector<std::string> DownloadCalls();
void ClearDownloadCalls();

// An image written to a board.
struct FirmwareWrite {
    int board;
    std::string version;
    std::string path; // the Windows path it was read from
};
std::vector<FirmwareWrite> FirmwareWrites();
void ClearFirmwareWrites();

} // namespace standin::queldown
