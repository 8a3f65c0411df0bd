# A module's exports from its .def file, as the platform's linker reads it: each name after EXPORTS is
# exported, "name = other" exports the function `other` under a second name; ordinals and the
# PRIVATE, NONAME and DATA keywords change nothing here. Everything else of the module stays local,
# but the entry point (DllMain) and the stand-in's resource tables (Standin...), which the stand-in's
# loader finds by their symbols. The Windows build hands the .def file to the linker itself.
function(bv_export_table target def_file)
  if(BV_WINDOWS)
    bv_windows_exports(${target} ${def_file})
    return()
  endif()
  file(STRINGS ${def_file} lines)
  set(in_exports FALSE)
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ";.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    elseif(line MATCHES "^EXPORTS$")
      set(in_exports TRUE)
    elseif(line MATCHES "^[A-Z]+( |$)" AND NOT in_exports)
      continue()
    elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)( *= *([A-Za-z_][A-Za-z0-9_]*))?")
      string(APPEND names "    ${CMAKE_MATCH_1};\n")
      if(CMAKE_MATCH_3)
        target_link_options(${target} PRIVATE "-Wl,--defsym=${CMAKE_MATCH_1}=${CMAKE_MATCH_3}")
      endif()
    else()
      message(FATAL_ERROR "${def_file}: cannot read \"${line}\"")
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.exports)
  file(WRITE ${script} "{\n  global:\n${names}    DllMain;\n    Standin*;\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def_file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
endfunction()

# A PE file's exports from its .def file. The names are undecorated: the linker binds each to its
# __stdcall function (name@bytes).
function(bv_windows_exports target def_file)
  target_sources(${target} PRIVATE ${def_file})
  target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
endfunction()

# The exports of a stand-in library from its table of BV_EXPORT(ordinal, convention, name) rows
# (exports.inc). The Linux build compiles the rows into the library's StandinExportTable. The Windows
# build exports every function of the library's own, undecorated, as the Linux build has every one
# visible (the host and the tests call the stand-in's C++ interfaces); the rows written out
# plainly keep their ordinals through the library's .def file. Rows that a macro writes are
# exported by name only.
function(bv_export_rows target rows_file)
  if(NOT BV_WINDOWS)
    return()
  endif()
  file(STRINGS ${rows_file} rows REGEX "^BV_EXPORT\\(")
  get_target_property(file_name ${target} OUTPUT_NAME)
  set(def "LIBRARY \"${file_name}\"\nEXPORTS\n")
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^BV_EXPORT\\( *([0-9]+) *, *[a-z]+ *, *([A-Za-z_][A-Za-z0-9_]*) *\\)$")
      message(FATAL_ERROR "${rows_file}: cannot read \"${row}\"")
    endif()
    string(APPEND def "    ${CMAKE_MATCH_2} @${CMAKE_MATCH_1}\n")
  endforeach()
  set(def_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  file(CONFIGURE OUTPUT ${def_file} CONTENT "${def}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rows_file})
  bv_windows_exports(${target} ${def_file})
  target_link_options(${target} PRIVATE -Wl,--export-all-symbols -Wl,--add-stdcall-alias -Wl,--exclude-libs,ALL)
endfunction()
