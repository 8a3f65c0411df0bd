# Writes OUTPUT, a C++ source defining StandinResourceTable, from the resource files STRINGS and ICONS
# (format: cmake/ResourceTable.cmake).
cmake_minimum_required(VERSION 3.25)

# The rows of one file as C++ initialisers, and their count. Semicolons and brackets are list syntax
# in CMake, so they travel as placeholders until the rows are written.
function(read_rows file rows_variable count_variable)
  file(READ ${file} content)
  string(REPLACE ";" "@BV_SEMICOLON@" content "${content}")
  string(REPLACE "[" "@BV_OPEN@" content "${content}")
  string(REPLACE "]" "@BV_CLOSE@" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(rows "")
  set(count 0)
  set(ids "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([0-9]+)[ \t]+\"(.*)\"[ \t]*$")
      message(FATAL_ERROR "${file}:${number}: expected an id and a quoted text")
    endif()
    set(id ${CMAKE_MATCH_1})
    set(text "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "\\\\." "" unescaped "${text}")
    if(unescaped MATCHES "[\"\\\\]")
      message(FATAL_ERROR "${file}:${number}: a quote or backslash inside the text must be escaped")
    endif()
    if(id IN_LIST ids)
      message(FATAL_ERROR "${file}:${number}: id ${id} appears twice")
    endif()
    list(APPEND ids ${id})
    string(APPEND rows "    {${id}, \"${text}\"},\n")
    math(EXPR count "${count} + 1")
  endforeach()
  string(REPLACE "@BV_SEMICOLON@" ";" rows "${rows}")
  string(REPLACE "@BV_OPEN@" "[" rows "${rows}")
  string(REPLACE "@BV_CLOSE@" "]" rows "${rows}")
  set(${rows_variable} "${rows}" PARENT_SCOPE)
  set(${count_variable} ${count} PARENT_SCOPE)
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
