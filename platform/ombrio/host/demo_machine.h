// The machine the host runs on: a machine file set up in the simulated driver, and the configuration
// that an empty store receives from it.
#pragma once

#include "password_digest.h"

#include <standin/driver.h>

#include <optional>
#include <string>
#include <vector>

namespace ombrio {

// The demo machine's file in the installation (its root given with a trailing backslash).
std::string DemoMachineFile(const std::string& installationRoot);
// Reads the machine file (a Windows path) and puts its controllers into the driver; nothing, with
// the reason in *error, when the file is malformed or inconsistent.
std::optional<standin::driver::Machine> SetUpMachine(const std::string& windowsPath, std::string* error);
// Stores the controllers of the machine's remote systems in their configurations and, with `local`, the
// machine's controllers and mapped devices in the local configuration, each controller with its
// settings sets, and commits every configuration. The objects get the same ids at every start.
bool StoreMachine(const standin::driver::Machine& machine, bool local = true);
// The remote systems Ombrio reaches: those of the machine.
std::vector<std::wstring> RemoteSystemNames(const standin::driver::Machine& machine);
// The digest of the password each remote system's reboot needs, under the system's name as
// RemoteSystemNames gives it; the systems that need none are left out.
std::vector<std::pair<std::wstring, PasswordDigest>>
RemotePasswordDigests(const standin::driver::Machine& machine);

} // namespace ombrio
