// The files the host keeps open while it runs (its registry file, the configuration file, the
// module), which a package it writes must not replace.
#pragma once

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

} // namespace ombrio
