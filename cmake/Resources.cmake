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

# The files a script's resources are read from (its icons, HTML pages, ...), which the preprocessor's
# list of dependencies leaves out, as the resource compiler reads them itself: the file names of the
# script and of the scripts it includes, each found in the folder of the script, then in the searched
# folders. The scripts read are in the configuration's dependencies, so a new file name is found.
function(bv_resource_files script searched result)
  set(files "")
  set(scripts ${script})
  while(scripts)
    list(POP_FRONT scripts current)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${current})
    get_filename_component(here ${current} DIRECTORY)
    file(STRINGS ${current} lines REGEX
         "^[ \t]*(#[ \t]*include[ \t]+\"[^\"]+\\.rc\"|[A-Za-z0-9_]+[ \t]+(ICON|BITMAP|CURSOR|HTML|RCDATA)[ \t]+\")")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
      set(found "")
      foreach(folder IN ITEMS ${here} LISTS searched)
        if(NOT found AND EXISTS ${folder}/${CMAKE_MATCH_1})
          get_filename_component(found ${folder}/${CMAKE_MATCH_1} ABSOLUTE)
        endif()
      endforeach()
      if(NOT found)
        continue() # the resource compiler names what it cannot find
      elseif(line MATCHES "include")
        list(APPEND scripts ${found})
      else()
        list(APPEND files ${found})
      endif()
    endforeach()
  endwhile()
  set(${result} ${files} PARENT_SCOPE)
endfunction()

function(bv_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 resources "" "" "INCLUDES")
  get_filename_component(script ${script} ABSOLUTE)
  get_filename_component(name ${script} NAME_WE)
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.res)
  set(folders "")
  set(searched ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR} ${resources_INCLUDES})
  foreach(folder IN LISTS searched)
    list(APPEND folders -I ${folder})
  endforeach()
  bv_resource_files(${script} "${searched}" read_files)
  add_custom_command(
    OUTPUT ${compiled}
    COMMAND ${BV_RESOURCE_COMPILER} --codepage=65001 ${folders} -O res
            --preprocessor-arg=-MD --preprocessor-arg=-MF --preprocessor-arg=${compiled}.d
            --preprocessor-arg=-MT --preprocessor-arg=${compiled} ${script} ${compiled}
    DEPENDS ${script} ${read_files}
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
