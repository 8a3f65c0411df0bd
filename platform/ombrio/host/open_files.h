// The files the host keeps open while it runs (its registry file, the configuration file, the
// module, the machine file, a package to import), which a package it writes must not replace.
#pragma once

#include <standin/held_file.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrio {

struct OpenFile {
    std::string role; // "the configuration file"
    std::string windowsPath;
};

// The open file that the path names (through links, or another name of the same file), if any;
// files without a path are skipped.
std::optional<OpenFile> OpenFileAt(const std::vector<OpenFile>& files, const std::string& windowsPath);

// Holds the files (those with a path that exist) open while it lives, as Ombrio holds the files it
// reads: nobody writes, replaces or deletes them meanwhile.
class HeldFiles {
public:
    explicit HeldFiles(const std::vector<OpenFile>& files);

private:
    std::vector<std::unique_ptr<standin::HeldFile>> held_;
};

} // namespace ombrio
