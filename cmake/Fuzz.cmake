# Fuzz targets: each reader of outside input has one, in a folder of its own beside the reader:
#   fuzz/<name>/<name>_fuzzer.cpp   LLVMFuzzerTestOneInput: the reader called as the host calls it
#   fuzz/<name>/seeds/              valid samples, one of each kind: the fuzzer's starting corpus
#   fuzz/<name>/found/              inputs the fuzzer found failing, kept once fixed
# With BV_FUZZ (clang) each is a libFuzzer program, build-fuzz/fuzz/<name>_fuzzer, listed with its
# folder in build-fuzz/fuzz/targets.txt and built by the target `fuzzers`. Every other Linux build
# makes it a test that replays the seeds and the found inputs once.
#   bv_add_fuzz_target(name LIBRARIES library... [DEFINITIONS definition...] [DEPENDS target...]
#                      [RESOURCES script [RESOURCE_INCLUDES folder...]] [ENABLE_EXPORTS])
# RESOURCES gives the program a resource script of its own (the dialog templates its reader shows).
set(BV_FUZZ_TARGETS_FILE ${CMAKE_BINARY_DIR}/fuzz/targets.txt)
file(WRITE ${BV_FUZZ_TARGETS_FILE} "")
if(BV_FUZZ)
  add_custom_target(fuzzers)
endif()

function(bv_add_fuzz_target name)
  if(BV_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "ENABLE_EXPORTS" "RESOURCES" "LIBRARIES;DEFINITIONS;DEPENDS;RESOURCE_INCLUDES")
  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name})
  set(source ${folder}/${name}_fuzzer.cpp)
  if(BV_FUZZ)
    set(target ${name}_fuzzer)
    add_executable(${target} EXCLUDE_FROM_ALL ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzzers ${target})
    file(APPEND ${BV_FUZZ_TARGETS_FILE} "${name} ${folder}\n")
  else()
    set(target ${name}_replay)
    add_executable(${target} ${source} $<TARGET_OBJECTS:fuzz_replay_main>)
    add_test(NAME ${target} COMMAND ${target} ${folder}/seeds ${folder}/found)
  endif()
  # The target includes its reader's headers as the reader's own folder does.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE fuzz_input ${FUZZ_LIBRARIES})
  target_compile_definitions(${target} PRIVATE ${FUZZ_DEFINITIONS})
  if(FUZZ_RESOURCES)
    bv_resources(${target} ${FUZZ_RESOURCES} INCLUDES ${FUZZ_RESOURCE_INCLUDES})
  endif()
  if(FUZZ_ENABLE_EXPORTS)
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  if(FUZZ_DEPENDS)
    add_dependencies(${target} ${FUZZ_DEPENDS})
  endif()
endfunction()
