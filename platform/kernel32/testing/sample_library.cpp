// A library for the loader's tests: a DllMain that counts, and an export table with ordinals.
#include <standin/kernel32.h>

namespace {
int attaches = 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        ++attaches;
    return TRUE;
}

extern "C" int WINAPI SampleAnswer() {
    return 42;
}
extern "C" int WINAPI SampleAttaches() {
    return attaches;
}
extern "C" int WINAPI SampleUnlisted() {
    return 7;
}

static const standin::ExportEntry rows[] = {
#include "sample_exports.inc"
};
BV_EXPORT_TABLE(rows);
