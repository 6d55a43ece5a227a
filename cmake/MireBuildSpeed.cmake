# Build time. The test executables' files are compiled at -O0 with the sanitizers, and most of
# each file's time goes to what every file repeats: parsing GoogleTest, the standard library and the
# kits' headers, and emitting the same inline functions and templates again. Two remedies, each one
# option, so that a build with both off (`-DMIRE_UNITY=OFF -DMIRE_PCH=OFF`) shows that every file still
# includes what it uses:
#   MIRE_UNITY  the files of a layer library and the test files of an executable are compiled in
#               batches, one compiler run a batch; the batches are the groups that
#               cmake/MireUnityLayerGroups.cmake and cmake/MireUnityGroups.cmake name
#               (cmake/unity_groups.py writes both: files that define the same name at file scope are
#               kept apart), and a file they don't name is compiled alone
#   MIRE_PCH    the content test files, most of which can't share a batch (each place's test names
#               its scene in the same constants), share one precompiled GoogleTest and standard library
option(MIRE_UNITY "Compile the files of a library or test executable in batches" ON)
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

# Batches for a layer library (mire_add_layer).
function(mire_fast_layer_build target)
  if(MIRE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A class a source file defines may hold a type of its anonymous namespace, also in a batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One batch of files (paths below the directory that reads it): the layer libraries' batches are read
# here from MireUnityLayerGroups.cmake, the test files' in tests/CMakeLists.txt from MireUnityGroups.cmake.
function(mire_unity_group name)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} PROPERTIES UNITY_GROUP ${name})
endfunction()
if(MIRE_UNITY)
  include(MireUnityLayerGroups)
endif()

# The linker. The test executables are large (the sanitizers' instrumentation, every layer linked in)
# and most of their link time is the default linker's; lld links them in a third of its CPU time and a
# quarter of its wall time. Where lld isn't installed the default linker is used.
option(MIRE_LLD "Link with lld where it is installed" ON)
if(MIRE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld MIRE_HAVE_LLD)
  if(MIRE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
