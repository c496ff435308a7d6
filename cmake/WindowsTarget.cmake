# Windows x86-64 build, run under Wine.
if(NOT CMAKE_CXX_COMPILER MATCHES "posix")
  message(FATAL_ERROR "Use the windows preset (mingw-w64 posix toolchain).")
endif()

# Static runtime: the programs need no MinGW DLLs next to them.
target_link_options(kfr_options INTERFACE -static -static-libgcc -static-libstdc++)
target_compile_definitions(kfr_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

set(KFR_MINGW_DEPS "${KFR_CACHE}/mingw64" CACHE PATH "Cross-built Ogg/Vorbis prefix")
set(KFR_UNRAR_DLL "${KFR_CACHE}/unrar/unrar.dll" CACHE FILEPATH "unrar.dll for Windows x86-64")
if(NOT EXISTS "${KFR_MINGW_DEPS}/lib/libvorbisfile.a" OR NOT EXISTS "${KFR_UNRAR_DLL}")
  message(FATAL_ERROR "Cross dependencies missing: run scripts/bootstrap first.")
endif()

foreach(lib ogg vorbis vorbisfile)
  add_library(kfr::${lib} STATIC IMPORTED)
  set_target_properties(kfr::${lib} PROPERTIES
    IMPORTED_LOCATION "${KFR_MINGW_DEPS}/lib/lib${lib}.a"
    INTERFACE_INCLUDE_DIRECTORIES "${KFR_MINGW_DEPS}/include")
endforeach()
set_property(TARGET kfr::vorbis APPEND PROPERTY INTERFACE_LINK_LIBRARIES kfr::ogg)
set_property(TARGET kfr::vorbisfile APPEND PROPERTY INTERFACE_LINK_LIBRARIES kfr::vorbis)

# GoogleTest from Debian's sources, cross-compiled with the project.
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

# Every Windows executable that ctest starts goes through Wine, each run in a
# fresh copy of the run's template prefix on a headless X server.
set(KFR_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run")
set(KFR_WINE_TEMPLATE "${KFR_WINE_RUN}/template")
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${Python3_EXECUTABLE};${CMAKE_SOURCE_DIR}/tests/wine/winerun.py;--run-dir;${KFR_WINE_RUN};--")
