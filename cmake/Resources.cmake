# A library's resources (string tables, icons, dialog templates, HTML pages), written in the resource
# script language and compiled by mingw-w64's resource compiler in both builds: in the Windows build
# into an object that the linker puts into the PE file's resource section; in the Linux build into
# the binary resource format (.res), which the library carries as data under the exported name
# StandinResources (its size as a 32-bit word, then the bytes) for the stand-in's resource functions.
# A script error stops the build with the script's file and line. The scripts are UTF-8; the folder
# of the calling CMakeLists.txt, the project's folder and the INCLUDES folders are searched for what
# they include. The target's property BV_COMPILED_RESOURCES names the compiled .res file.
#   bv_resources(target script [INCLUDES folder...])
find_program(BV_RESOURCE_COMPILER i686-w64-mingw32-windres REQUIRED)

function(bv_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 resources "" "" "INCLUDES")
  get_filename_component(script ${script} ABSOLUTE)
  get_filename_component(name ${script} NAME_WE)
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.res)
  set(folders "")
  foreach(folder IN ITEMS ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR} LISTS resources_INCLUDES)
    list(APPEND folders -I ${folder})
  endforeach()
  add_custom_command(
    OUTPUT ${compiled}
    COMMAND ${BV_RESOURCE_COMPILER} --codepage=65001 ${folders} -O res
            --preprocessor-arg=-MD --preprocessor-arg=-MF --preprocessor-arg=${compiled}.d
            --preprocessor-arg=-MT --preprocessor-arg=${compiled} ${script} ${compiled}
    DEPENDS ${script}
    DEPFILE ${compiled}.d
    COMMENT "Compiling the resources of ${target}"
    VERBATIM)
  set_property(TARGET ${target} PROPERTY BV_COMPILED_RESOURCES ${compiled})
  if(BV_WINDOWS)
    set(object ${compiled}.obj)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${BV_RESOURCE_COMPILER} -i ${compiled} -O coff -o ${object}
      DEPENDS ${compiled}
      VERBATIM)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      add_custom_target(${target}_${name}_resources DEPENDS ${object})
      add_dependencies(${target} ${target}_${name}_resources)
      target_link_libraries(${target} INTERFACE ${object})
    else()
      target_sources(${target} PRIVATE ${object})
      set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    endif()
    return()
  endif()
  # The data, and the exported name the stand-in's loader finds it by.
  set(data ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}_resources.cpp)
  file(CONFIGURE OUTPUT ${data} CONTENT "// The compiled resources of ${target}, from ${script}.
asm(\".section .rodata\\n\"
    \".balign 4\\n\"
    \".globl StandinResources\\n\"
    \".type StandinResources, @object\\n\"
    \"StandinResources:\\n\"
    \".long 2f - 1f\\n\"
    \"1: .incbin \\\"@compiled@\\\"\\n\"
    \"2: .size StandinResources, . - StandinResources\\n\"
    \".previous\\n\");
" @ONLY)
  target_sources(${target} PRIVATE ${data})
  set_source_files_properties(${data} PROPERTIES OBJECT_DEPENDS ${compiled})
endfunction()

# A library of resources only, which every program and library that links it carries: an object library
# of the data in the Linux build; in the Windows build the compiled object itself, which the linker puts
# into the PE file's resource section (an object library hands on only what it compiled).
#   bv_resource_library(target script [INCLUDES folder...])
function(bv_resource_library target script)
  if(BV_WINDOWS)
    add_library(${target} INTERFACE)
  else()
    add_library(${target} OBJECT)
  endif()
  bv_resources(${target} ${script} ${ARGN})
endfunction()
