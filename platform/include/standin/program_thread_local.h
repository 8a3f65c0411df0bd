// Per-thread data that a stand-in library reads on every call of a frequent function. The
// libraries are loaded with the program, so their thread data can lie in the program's own
// thread block, reached without the call that looks a loaded library's block up.
#pragma once

#if defined(__GNUC__) && !defined(_WIN32)
#define STANDIN_PROGRAM_THREAD_LOCAL [[gnu::tls_model("initial-exec")]] thread_local
#else
#define STANDIN_PROGRAM_THREAD_LOCAL thread_local
#endif
