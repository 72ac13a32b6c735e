# A Debian package of the installed tree: `cpack -G DEB` in the build folder
# gives checker_<version>_<arch>.deb, laid out under /usr.
set(CHECKER_PACKAGE_CONTACT "The checker authors" CACHE STRING "Maintainer field of the Debian package")

# A static checker needs nothing from the machine; a dynamic one gets its
# dependencies from dpkg-shlibdeps.
get_target_property(checker_link_options checker LINK_OPTIONS)
if("-static" IN_LIST checker_link_options)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(checker_linking "The program is linked statically, so it runs in a sandbox without a")
  set(checker_linking_end "C++ runtime.")
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(checker_linking "The program is linked dynamically and needs the C++ runtime on the")
  set(checker_linking_end "judging machine.")
endif()

# On Windows, `cpack -G ZIP` gives checker-<version>-win64.zip with the same
# tree (bin/checker.exe, lib/, include/, share/).
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PACKAGE_NAME checker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The checker authors")
set(CPACK_PACKAGE_CONTACT "${CHECKER_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian's extended description: short lines, "." for an empty one.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A judging system runs checker once for every test of a problem whose"
  "answers are lines of YES or NO. It compares the contestant's answers with"
  "the jury's and reports accepted, wrong answer, presentation error or fail"
  "on standard error, in an optional result file (plain or XML) and through"
  "its exit code."
  "${checker_linking}"
  "${checker_linking_end}"
  "."
  "The package also holds checklib, the static verdict library the checker"
  "is built on, with its headers, a CMake package and a pkg-config file, for"
  "writing further checkers.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

include(CPack)
