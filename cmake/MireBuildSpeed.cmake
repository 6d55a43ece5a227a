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
#   MIRE_PCH    every test target's files share one precompiled GoogleTest and standard library:
#               parsing them is about four CPU-seconds of each compiler run with the test flags, and
#               the test targets have some seventy runs (a batch or a file that can't share one)
option(MIRE_UNITY "Compile the files of a library or test executable in batches" ON)
option(MIRE_PCH "Precompile the headers that the test files share" ON)

# The headers every test target takes precompiled, made by the one target all of them link
# (mire_test_support), which has only the definitions and options they all share: a macro defined where
# the headers were made must be defined alike where they are used, or the compiler ignores them
# (-Winvalid-pch says so).
function(mire_test_headers target)
  if(MIRE_PCH)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <algorithm> <cmath> <filesystem>
                              <functional> <map> <memory> <set> <string> <vector>)
  endif()
endfunction()

# Batches for a target of test files, which takes the test targets' precompiled headers (its files are
# compiled with the options of mire_test_support's: MIRE_TEST_SOURCE_FLAGS).
function(mire_fast_test_build target)
  if(MIRE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A fixture in an anonymous namespace is fine in a test file, also when a batch includes it.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(MIRE_PCH)
    target_precompile_headers(${target} REUSE_FROM mire_test_support)
  endif()
endfunction()

# Batches for a layer library (mire_add_layer). The layers share the standard headers most of their
# files use, precompiled once by the lowest layer (the layers above only add definitions, which a
# precompiled header allows): with the sanitizers' instrumentation, parsing them is a tenth of a
# batch's compile. A file compiled with other optimisation options (the software device's kernels)
# can't take them: mark it SKIP_PRECOMPILE_HEADERS.
function(mire_fast_layer_build target)
  if(MIRE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A class a source file defines may hold a type of its anonymous namespace, also in a batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(MIRE_PCH)
    mire_layer_headers(${target})
  endif()
endfunction()

# The layers' precompiled standard headers for a target of layer code compiled with the layers'
# options (a tool, a benchmark): the first target to ask makes them, the later ones take those.
function(mire_layer_headers target)
  get_property(owner GLOBAL PROPERTY MIRE_LAYER_PCH)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE <algorithm> <array> <cmath> <functional> <map> <memory>
                              <set> <string> <vector>)
    set_property(GLOBAL PROPERTY MIRE_LAYER_PCH ${target})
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
