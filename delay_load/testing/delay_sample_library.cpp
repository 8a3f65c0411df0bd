// A library bound on first use in the tests: exports by name and by ordinal, and an initialisation
// export that counts its calls. When the program offers DelaySampleDuringInitialization, it is
// called from the initialisation, so a test can act as a second thread binding the library meanwhile.
#include <standin/kernel32.h>

namespace {
int initializations = 0;
}

extern "C" int WINAPI bvPostDelayLoad() {
    ++initializations;
    if (FARPROC hook = GetProcAddress(nullptr, "DelaySampleDuringInitialization"))
        hook();
    return 0;
}

extern "C" int WINAPI SampleInitializations() {
    return initializations;
}

extern "C" int WINAPI SampleAdd(int a, int b) {
    return a + b;
}

extern "C" int WINAPI SampleTwice(int value) {
    return 2 * value;
}

static const standin::ExportEntry rows[] = {
#include "delay_sample_exports.inc"
};
BV_EXPORT_TABLE(rows);
