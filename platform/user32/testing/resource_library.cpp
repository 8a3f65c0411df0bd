// A library for the resource lookups' tests: a string and an icon whose texts the build chooses, so
// that two builds of it differ only in what their resources say.
#include <standin/resources.h>

namespace {
const standin::StringResource strings[] = {{7, RESOURCE_TEXT}, {8, "eight"}, {7, "a later row of 7"}};
const standin::IconResource icons[] = {{9, RESOURCE_TEXT}};
} // namespace
BV_RESOURCE_TABLE(strings, icons);
