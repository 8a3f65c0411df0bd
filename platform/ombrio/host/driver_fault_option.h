// The host's --driver-fault option: a failure of the simulated driver that the user asks for.
#pragma once

#include <string>

namespace ombrio {

// Injects the fault the text describes: FUNCTION=STATUS[,board=ID][,call=N][,every], for example
// "quel_initialize_controller=-70012,board=1" (the first call of that function for board 1 fails) or
// "quel_read_csr_rtn=-70205,call=2,every" (every call from the second on). False, with the reason in
// *error, when the text is none of these.
bool InjectDriverFault(const std::string& text, std::string* error);

} // namespace ombrio
