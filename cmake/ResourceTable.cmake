# A library's resources (its string table and icons) from text data files, turned by the build into
# the library's exported StandinResourceTable (see platform/include/standin/resources.h), and by the
# Windows build into the library's resources (a script for the resource compiler).
#
# Both files hold one resource a line, an id and a quoted text; blank lines and lines starting with #
# are skipped:
#   530 "Virtual Axivane Devices"
# The text is written as in a C string literal (\" \\ \n \t are its escapes). For an icon the text
# names what the icon shows.
set(BV_RESOURCE_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/generate_resource_table.cmake)
set(BV_RESOURCE_SCRIPT_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/generate_resource_script.cmake)
set(BV_RESOURCE_ROWS ${CMAKE_CURRENT_LIST_DIR}/resource_rows.cmake)

function(bv_resource_table target strings_file icons_file)
  if(BV_WINDOWS)
    bv_resource_script(${target} ${strings_file} ${icons_file})
    return()
  endif()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resource_table.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSTRINGS=${strings_file} -DICONS=${icons_file} -DOUTPUT=${output}
            -P ${BV_RESOURCE_TABLE_GENERATOR}
    DEPENDS ${strings_file} ${icons_file} ${BV_RESOURCE_TABLE_GENERATOR} ${BV_RESOURCE_ROWS}
    COMMENT "Generating the resource table of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform_headers)
endfunction()

# The texts are UTF-8, the stand-in's ANSI code page.
function(bv_resource_script target strings_file icons_file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSTRINGS=${strings_file} -DICONS=${icons_file} -DOUTPUT=${output}
            -P ${BV_RESOURCE_SCRIPT_GENERATOR}
    DEPENDS ${strings_file} ${icons_file} ${BV_RESOURCE_SCRIPT_GENERATOR} ${BV_RESOURCE_ROWS}
    COMMENT "Generating the resource script of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  set_source_files_properties(${output} PROPERTIES COMPILE_OPTIONS "--codepage=65001")
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()
