# The staged installation under the build folder:
#   stage/Ombrio/                 the host, the store and resource libraries
#   stage/Axivane/Bin/            the module beside the maker's libraries
#   stage/Axivane/Data Dictionaries/
#   stage/System/                 the stand-in's system libraries
set(BV_STAGE ${CMAKE_BINARY_DIR}/stage)
set(BV_STAGE_OMBRIO ${BV_STAGE}/Ombrio)
set(BV_STAGE_DRIVER ${BV_STAGE}/Axivane/Bin)
set(BV_STAGE_DICTIONARIES "${BV_STAGE}/Axivane/Data Dictionaries")
set(BV_STAGE_SYSTEM ${BV_STAGE}/System)
#
# The Windows build stages the same folders with PE files; System/ there holds the libraries of the
# stand-in that stay (the MFC layer, the responder) and the compiler's runtime libraries, and is on
# the search path of the programs it runs, as the system folder is.

# A library loaded by its platform file name (obs.dll, AxivaneUI.obx, ...) into a stage folder. Its
# own references bind to its own definitions, as a DLL's do, whatever the loading program exports.
# The Windows build makes only the staged ones: a library outside the stage belongs to a test.
function(bv_platform_dll target file_name folder)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${file_name}" SUFFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${folder}")
  if(NOT BV_WINDOWS)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
    return()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${folder}")
  string(FIND "${folder}/" "${BV_STAGE}/" in_stage)
  if(NOT in_stage EQUAL 0)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()

# A system library of the stand-in, linked at load time like a Win32 DLL.
function(bv_system_library target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${BV_STAGE_SYSTEM} RUNTIME_OUTPUT_DIRECTORY ${BV_STAGE_SYSTEM})
endfunction()

# A GoogleTest program; CTest runs each case as a process of its own. The module's tests run in both
# builds, under Wine in the Windows build (BV_STAGE names the stage there as a Windows path); the
# stand-in's own tests (below platform/) are Linux programs, whose targets the Windows build keeps,
# with their links, out of the build.
function(bv_add_test target)
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/platform/" in_platform)
  if(BV_WINDOWS)
    add_executable(${target} EXCLUDE_FROM_ALL ${ARGN})
    if(NOT in_platform EQUAL 0)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL bv_finish_windows_test ${target})")
    endif()
    return()
  endif()
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE gmock gtest gtest_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "BV_STAGE=${BV_STAGE}")
endfunction()

# At the end of the test's folder, after the program's own links: a module test of the Windows build
# joins the build and runs under Wine.
function(bv_finish_windows_test target)
  set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL FALSE)
  target_link_libraries(${target} PRIVATE gmock gtest gtest_main)
  bv_windows_path(stage ${BV_STAGE})
  string(REPLACE "\\\\" "\\" stage "${stage}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "BV_STAGE=${stage}")
endfunction()

# A GoogleTest program of the Windows build, of what it alone has (the Windows bodies of the
# stand-in's helpers, the resources compiled for the system); CTest runs each case under Wine. The
# Linux build has none of these. ONE_AT_A_TIME runs the program's cases one after another: the
# system's file sharing is between processes, so cases that write the same file of the stage (the
# demo's package) cannot run at once.
#   bv_add_windows_test(target [ONE_AT_A_TIME] SOURCES source... LIBRARIES library...)
function(bv_add_windows_test target)
  if(NOT BV_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 test "ONE_AT_A_TIME" "" "SOURCES;LIBRARIES")
  add_executable(${target} ${test_SOURCES})
  target_link_libraries(${target} PRIVATE ${test_LIBRARIES} gmock gtest gtest_main)
  set(properties "")
  if(test_ONE_AT_A_TIME)
    set(properties PROPERTIES RESOURCE_LOCK ${target})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${properties})
endfunction()

# A GoogleTest program of conformance tests, of documented Win32, COM and MFC behaviour, in both builds:
# the Linux build runs it over the stand-in, the Windows build under Wine over the system's own
# libraries (and the stand-in's MFC and ATL, which have no counterpart there), so that what the
# stand-in claims of the platform is checked against a real implementation.
#   bv_add_conformance_test(target SOURCES source... LIBRARIES library...)
function(bv_add_conformance_test target)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "" "SOURCES;LIBRARIES")
  add_executable(${target} ${test_SOURCES})
  target_link_libraries(${target} PRIVATE ${test_LIBRARIES} conformance_testing gmock gtest gtest_main)
  if(BV_WINDOWS)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# The Windows path of a file of the build, for a test program's compile definition (escaped for a C
# string): the stand-in and Wine both see the POSIX root as drive Z:.
function(bv_windows_path variable path)
  string(REPLACE "/" "\\\\" windows "${path}")
  set(${variable} "Z:${windows}" PARENT_SCOPE)
endfunction()

# The compiler's runtime libraries in the Windows build's System/.
if(BV_WINDOWS)
  set(staged_runtime "")
  foreach(runtime libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${runtime_path}")
      message(FATAL_ERROR "The compiler has no ${runtime}")
    endif()
    add_custom_command(OUTPUT ${BV_STAGE_SYSTEM}/${runtime}
      COMMAND ${CMAKE_COMMAND} -E copy ${runtime_path} ${BV_STAGE_SYSTEM}/${runtime}
      DEPENDS ${runtime_path} VERBATIM)
    list(APPEND staged_runtime ${BV_STAGE_SYSTEM}/${runtime})
  endforeach()
  add_custom_target(runtime_libraries ALL DEPENDS ${staged_runtime})
endif()
