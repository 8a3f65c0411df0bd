# Writes OUTPUT, a resource script for windres, from the resource files STRINGS and ICONS (format:
# cmake/ResourceTable.cmake): the string table, and per icon a group of two pictures, 16 and 32 pixels
# square. The icon files hold no pictures, so each is a black square with an opaque mask, as the
# stand-in draws the icons of its resource tables. The pictures are written as raw resource data
# (RT_ICON, RT_GROUP_ICON), so the build needs no picture files.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/resource_rows.cmake)

# A string: the file's C-string escapes become the script's ("" for a quote).
function(format_row id text row_variable)
  string(REPLACE "\\\"" "\"\"" text "${text}")
  set(${row_variable} "    ${id} \"${text}\"\n" PARENT_SCOPE)
endfunction()
read_rows(${STRINGS} string_rows string_count)

# A monochrome picture of size x size: its bitmap header (40 bytes), a black and a white palette
# entry, then the colour and the mask rows of 4 bytes each, all zero. As 16-bit words.
function(picture_words size words_variable bytes_variable)
  math(EXPR height "${size} * 2")
  math(EXPR zero_words "${size} * 4")
  string(REPEAT "0x0000, " ${zero_words} zeros)
  set(${words_variable} "0x0028, 0x0000, ${size}, 0x0000, ${height}, 0x0000, 0x0001, 0x0001, \
0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, \
0x0000, 0x0000, 0xFFFF, 0x00FF, ${zeros}" PARENT_SCOPE)
  math(EXPR bytes "48 + ${size} * 8")
  set(${bytes_variable} ${bytes} PARENT_SCOPE)
endfunction()
picture_words(16 small_words small_bytes)
picture_words(32 large_words large_bytes)

# Each icon id names its group; the pictures take the ids 1, 2, 3, ... of RT_ICON.
set(icon_resources "")
set(picture 0)
function(format_row id text row_variable)
  math(EXPR small "${picture} + 1")
  math(EXPR large "${picture} + 2")
  set(picture ${large} PARENT_SCOPE)
  set(${row_variable} "// icon ${id}
${small} 3 { ${small_words} }
${large} 3 { ${large_words} }
${id} 14 { 0x0000, 0x0001, 0x0002,
    0x1010, 0x0002, 0x0001, 0x0001, ${small_bytes}, 0x0000, ${small},
    0x2020, 0x0002, 0x0001, 0x0001, ${large_bytes}, 0x0000, ${large} }
" PARENT_SCOPE)
endfunction()
read_rows(${ICONS} icon_rows icon_count)

set(string_table "")
if(string_count GREATER 0)
  set(string_table "STRINGTABLE\nBEGIN\n${string_rows}END\n")
endif()
file(WRITE ${OUTPUT}.new "// Generated from ${STRINGS} and ${ICONS}.
${string_table}${icon_rows}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
