# Writes OUTPUT, a C++ source defining StandinResourceTable, from the resource files STRINGS and ICONS
# (format: cmake/ResourceTable.cmake).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/resource_rows.cmake)

# A row of the table: an initialiser of a StringResource or IconResource.
function(format_row id text row_variable)
  set(${row_variable} "    {${id}, \"${text}\"},\n" PARENT_SCOPE)
endfunction()

# The array of one kind of resource, and the pointer and count that the table holds of it.
function(write_array type name rows count source_variable entry_variable)
  if(count EQUAL 0)
    set(${entry_variable} "nullptr, 0" PARENT_SCOPE)
    set(${source_variable} "" PARENT_SCOPE)
  else()
    set(${entry_variable} "${name}, ${count}" PARENT_SCOPE)
    set(${source_variable} "const standin::${type} ${name}[] = {\n${rows}};\n" PARENT_SCOPE)
  endif()
endfunction()

read_rows(${STRINGS} string_rows string_count)
read_rows(${ICONS} icon_rows icon_count)
write_array(StringResource strings "${string_rows}" ${string_count} strings_source strings_entry)
write_array(IconResource icons "${icon_rows}" ${icon_count} icons_source icons_entry)

file(WRITE ${OUTPUT}.new "// Generated from ${STRINGS} and ${ICONS}.
#include <standin/resources.h>

namespace {
${strings_source}${icons_source}} // namespace

extern \"C\" DECLSPEC_EXPORT const standin::ResourceTable StandinResourceTable;
const standin::ResourceTable StandinResourceTable = {${strings_entry}, ${icons_entry}};
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
