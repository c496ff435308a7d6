# Host build: only the platform-free code, unit-tested and fuzzed.
if(KFR_SANITIZE)
  target_compile_options(kfr_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(kfr_options INTERFACE -fsanitize=address,undefined)
endif()

find_package(GTest REQUIRED)

# libFuzzer needs clang; other host compilers simply skip the fuzz targets.
set(KFR_HAVE_LIBFUZZER OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(KFR_HAVE_LIBFUZZER ON)
endif()
