// The host's fault options: failures of the simulated driver, of the initialization library and of the
// store that the user asks for.
#pragma once

#include <string>

namespace ombrio {

// Injects the driver fault the text describes: FUNCTION=STATUS[,board=ID][,call=N][,every], for example
// "quel_initialize_controller=-70012,board=1" (the first call of that function for board 1 fails) or
// "quel_read_csr_rtn=-70205,call=2,every" (every call from the second on). False, with the reason in
// *error, when the text is none of these.
bool InjectDriverFault(const std::string& text, std::string* error);
// The same for a function of the initialization library, an export or a service method:
// "IAXVInitServices::SaveAttributes=-30005,board=3".
bool InjectInitFault(const std::string& text, std::string* error);
// Injects the store fault the text describes: OPERATION=HRESULT[,object=ID][,call=N][,every], for
// example "IobsConfiguration::Commit=0x80004005" (the first commit fails) or
// "IobsObject::SetU32=0x80004005,object={...},call=2,every" (every write of that object's from the
// second on). HRESULT is a failure code, in hexadecimal with 0x or as a negative decimal number.
bool InjectStoreFault(const std::string& text, std::string* error);

} // namespace ombrio
