// A data dictionary whose description fills in the data version and leaves the rest of the record as
// it was given.
#include <obscomponent.h>
#include <standin/kernel32.h>

extern "C" void WINAPI obsGetAsComponent(OBS_COMPONENT* component) {
    component->dataVersion = 7;
}

static const standin::ExportEntry rows[] = {
#include "version_only_data_dictionary_exports.inc"
};
BV_EXPORT_TABLE(rows);
