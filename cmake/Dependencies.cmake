# Every third-party library comes from Debian's packages (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(CLI11 REQUIRED CONFIG)                     # CLI11::CLI11
find_package(nlohmann_json 3.11 REQUIRED CONFIG)        # nlohmann_json::nlohmann_json
find_package(SQLite3 REQUIRED)                          # SQLite::SQLite3
find_package(SDL2 REQUIRED CONFIG)                      # SDL2::SDL2
find_package(OpenAL REQUIRED)                           # OpenAL::OpenAL
find_package(ZLIB REQUIRED)                             # ZLIB::ZLIB
find_package(PNG REQUIRED)                              # PNG::PNG
find_package(JPEG REQUIRED)                             # JPEG::JPEG (libjpeg-turbo)
find_package(CURL REQUIRED)                             # CURL::libcurl
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)  # PkgConfig::BULLET (its CMake config links in the wrong order)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)    # PkgConfig::EPOXY

# Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(recast::recast INTERFACE IMPORTED)
target_include_directories(recast::recast INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast::recast INTERFACE ${DETOUR_LIB} ${RECAST_LIB})

if(SV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # The local HTTPS server of the network tests; only test code links them.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # PkgConfig::HTTPLIB, with its -DCPPHTTPLIB_* flags
  find_package(OpenSSL REQUIRED)                                  # OpenSSL::SSL, OpenSSL::Crypto (test certificates)
endif()
if(SV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# DetourCrowd (pedestrian crowds) comes in the same package, as its own library.
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(recast::crowd INTERFACE IMPORTED)
target_link_libraries(recast::crowd INTERFACE ${DETOUR_CROWD_LIB} recast::recast)
