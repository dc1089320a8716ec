# Installing like a Linux game: the programs in bin/, the content in share/sirenvale/ (where the game
# looks beside its executable), a desktop entry and icons where desktops find them; CPack makes a .deb.
include(GNUInstallDirs)

foreach(program sirenvale sirenvale-save sirenvale-citygen)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sirenvale/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sirenvale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/sirenvale)
if(TARGET sirenvale-icons)
  foreach(size IN LISTS SV_ICON_SIZES)
    install(FILES ${SV_ICON_DIR}/${size}x${size}/sirenvale.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# A test installs the build into a fresh prefix and plays the installed game headless.
if(SV_BUILD_TESTS AND TARGET sirenvale AND TARGET sirenvale-icons)
  add_test(NAME sirenvale_installed_plays_from_its_prefix
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-test
            -DICON_SIZES=${SV_ICON_SIZES} -P ${PROJECT_SOURCE_DIR}/packaging/InstallTest.cmake)
  set_tests_properties(sirenvale_installed_plays_from_its_prefix PROPERTIES TIMEOUT 300)
endif()

# The .deb: `cmake --build --preset release --target package`.
set(CPACK_PACKAGE_NAME sirenvale)
set(CPACK_PACKAGE_VENDOR "The Sirenvale developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Emergency-services driving game: answer the calls, race to hospital")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Drive the ambulance through a city with traffic, treat the patient on foot and get them to hospital "
       "before their heart gives out. Plays with the keyboard, a game controller or the mouse.")
set(SV_PACKAGE_MAINTAINER "The Sirenvale developers" CACHE STRING "Maintainer field of the .deb (Name <address>)")
set(CPACK_PACKAGE_CONTACT "${SV_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the programs load at run time beside what they link: GL and EGL through libepoxy, Mesa's
# software renderer and its GLX and EGL vendors, and the font the interface is drawn with.
set(sv_loaded_at_run_time "libgl1, libegl1, libglx-mesa0, libegl-mesa0, libgl1-mesa-dri, fonts-dejavu-core")
find_program(SV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SV_DPKG_SHLIBDEPS)
  # dpkg-shlibdeps reads the packages and least versions off the libraries the programs link.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${sv_loaded_at_run_time}")
else()
  # What ldd and dpkg -S give for the programs on Debian 12.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
         "libc6 (>= 2.35), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libsdl2-2.0-0 (>= 2.0.12), libepoxy0 (>= 1.0), "
         "libpng16-16 (>= 1.6.2-1), libopenal1 (>= 1.14), libsqlite3-0 (>= 3.20.0), libbullet3.24 (>= 3.24+dfsg), "
         "${sv_loaded_at_run_time}")
endif()
include(CPack)
