// The library's export table: one factory function per dialog class.
#include <AxivaneConfig.h>
#include <standin/axivaneconfig.h>
#include <standin/kernel32.h>

constexpr int kFirstOrdinal = __COUNTER__;
static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);
