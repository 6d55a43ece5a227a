# Build time of the test executables. Their files are compiled at -O0 with the sanitizers, and most of
# each file's time goes to what every file repeats: parsing GoogleTest, the standard library and the
# kits' headers, and emitting the same inline functions and templates again. Two remedies, each one
# option, so that a build with both off (`-DMIRE_UNITY=OFF -DMIRE_PCH=OFF`) shows that every file still
# includes what it uses:
#   MIRE_UNITY  the test files of an executable are compiled in batches, one compiler run a batch; the
#               batches are the groups that cmake/MireUnityGroups.cmake names (cmake/unity_groups.py
#               writes it: files that define the same name at file scope are kept apart), and a file
#               it doesn't name is compiled alone
#   MIRE_PCH    the content test files, most of which can't share a batch (each place's test names
#               its scene in the same constants), share one precompiled GoogleTest and standard library
option(MIRE_UNITY "Compile the test files of an executable in batches" ON)
option(MIRE_PCH "Precompile the headers that the content test files share" ON)

# Batches for a target of test files; with PCH, the target precompiles GoogleTest and the standard
# headers the test files share, with REUSE target it takes that target's (same flags) instead.
function(mire_fast_test_build target)
  cmake_parse_arguments(arg "PCH" "REUSE" "" ${ARGN})
  if(MIRE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A fixture in an anonymous namespace is fine in a test file, also when a batch includes it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(MIRE_PCH AND arg_REUSE)
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE})
  elseif(MIRE_PCH AND arg_PCH)
    target_precompile_headers(${target} PRIVATE
                              <gtest/gtest.h> <algorithm> <functional> <map> <memory> <string> <vector>)
  endif()
endfunction()

# One batch of test files (paths below tests/), read in tests/CMakeLists.txt from MireUnityGroups.cmake.
function(mire_unity_group name)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} PROPERTIES UNITY_GROUP ${name})
endfunction()
