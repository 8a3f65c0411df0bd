// The program's own calls of a system function, redirected through its import address table.
#pragma once

namespace standin {

// Points every entry of the program's import address table that imports `function` by name from
// `library` (case ignored) at `replacement`, so that the program's calls of it reach the replacement;
// answers the address the table held before, or null when the program imports no such function. Code
// the program links (the module's, the test's) calls through that table; other libraries keep theirs.
void* ReplaceProgramImport(const char* library, const char* function, void* replacement);

} // namespace standin
