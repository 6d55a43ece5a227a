# Debian packages the system builds on. See scripts/setup.sh for the package names.
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis vorbisfile)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec)
# The video decoder opens its library when the first video plays (media/KVideoDecoder.cpp), so the game's
# start loads neither it nor the libraries it brings: what links the layers takes its headers alone.
set_property(TARGET PkgConfig::THEORA PROPERTY INTERFACE_LINK_LIBRARIES ${CMAKE_DL_LIBS})
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
if(MIRE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MIRE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# SDL2's CMake package names its target differently across versions.
if(TARGET SDL2::SDL2)
  set(MIRE_SDL2 SDL2::SDL2)
else()
  add_library(mire_sdl2 INTERFACE)
  target_include_directories(mire_sdl2 INTERFACE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(mire_sdl2 INTERFACE ${SDL2_LIBRARIES})
  set(MIRE_SDL2 mire_sdl2)
endif()

# TinyXML from Debian is built in STL mode.
target_compile_definitions(PkgConfig::TINYXML INTERFACE TIXML_USE_STL)
