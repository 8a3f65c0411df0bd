// A library bound on first use in the tests, without an initialisation export.
#include <windows.h>

#include <standin/kernel32.h>

extern "C" int WINAPI PlainValue() {
    return 42;
}

static const standin::ExportEntry rows[] = {
#include "delay_plain_exports.inc"
};
BV_EXPORT_TABLE(rows);
