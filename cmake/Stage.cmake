# The staged installation under the build folder:
#   stage/Ombrio/                 the host, the store and resource libraries
#   stage/Axivane/Bin/            the module beside the maker's libraries
#   stage/Axivane/Help/           the help file, one level above the module
#   stage/Axivane/Data Dictionaries/
#   stage/System/                 the stand-in's system libraries
set(BV_STAGE ${CMAKE_BINARY_DIR}/stage)
set(BV_STAGE_OMBRIO ${BV_STAGE}/Ombrio)
set(BV_STAGE_DRIVER ${BV_STAGE}/Axivane/Bin)
set(BV_STAGE_HELP ${BV_STAGE}/Axivane/Help)
set(BV_STAGE_DICTIONARIES "${BV_STAGE}/Axivane/Data Dictionaries")
set(BV_STAGE_SYSTEM ${BV_STAGE}/System)

# A library loaded by its platform file name (obs.dll, AxivaneUI.obx, ...) into a stage folder. Its
# own references bind to its own definitions, as a DLL's do, whatever the loading program exports.
function(bv_platform_dll target file_name folder)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${file_name}" SUFFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${folder}")
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic)
endfunction()

# A system library of the stand-in, linked at load time like a Win32 DLL.
function(bv_system_library target)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${BV_STAGE_SYSTEM})
endfunction()

# A GoogleTest program; CTest runs each case as a process of its own.
function(bv_add_test target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE gmock gtest gtest_main)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "BV_STAGE=${BV_STAGE}")
endfunction()
