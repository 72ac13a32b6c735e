# What `cmake --install` lays out:
#   bin/checker, bin/checker-kattis, bin/checker-cms
#                                            the program, one per judge protocol
#   <libdir>/libchecklib.a                   the verdict library, self-contained,
#   <libdir>/libchecklib-kattis.a            one per judge protocol (classic,
#   <libdir>/libchecklib-cms.a               kattis, cms)
#   include/checklib/{checklib,platform,textutil}/  its public headers
#   include/checklib/checklib{,-kattis,-cms}.hpp
#                                            the library in one header per
#                                            protocol, for judges that
#                                            compile a checker's sources
#   <libdir>/cmake/checklib/                 find_package(checklib) ->
#                                            checklib::checklib, checklib::kattis,
#                                            checklib::cms, checklib_add_checker(),
#                                            checklib_add_validator()
#   <libdir>/pkgconfig/checklib{,-kattis,-cms}.pc
#                                            pkg-config --cflags --libs checklib
#   bin/checklib-run                         the local judge (POSIX only)
#   share/man/man1/checker.1.gz              checker(1)
#   share/man/man1/checklib-run.1.gz         checklib-run(1)
#   share/doc/checker/                       README.md, LICENSE, judges.md, reference.md,
#                                            examples/own_checker,
#                                            examples/validators and
#                                            examples/generators
# Every installed path is relative to the prefix, so the tree can be moved
# (cmake --install --prefix, a .deb under /usr) without being rebuilt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The programs and the archives, one per judge protocol, are the targets of
# the tree (checker/ and checklib/CMakeLists.txt); so are the headers, the
# default archive's file set.
install(TARGETS ${CHECKER_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${CHECKLIB_LIBRARIES} EXPORT checklibTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checklib)
# The single headers (cmake/checklibSingleHeader.cmake), beside the folders.
install(FILES ${CHECKLIB_SINGLE_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checklib)

# CMake package.
set(checklib_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/checklib)
install(EXPORT checklibTargets NAMESPACE checklib:: DESTINATION ${checklib_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/checklibConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/checklibConfig.cmake
  INSTALL_DESTINATION ${checklib_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/checklibConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/checklibConfig.cmake
  ${PROJECT_BINARY_DIR}/package/checklibConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/checklibCheckers.cmake
  DESTINATION ${checklib_cmake_dir})

# pkg-config file. Its prefix is found from where the file lies, so the
# installed tree stays movable.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(checklib_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH checklib_pc_up "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" checklib_pc_up "${checklib_pc_up}")
  set(checklib_pc_prefix "\${pcfiledir}/${checklib_pc_up}")
endif()
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(checklib_pc_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(checklib_pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
list(JOIN CHECKLIB_LINK_OPTIONS " " checklib_pc_link_options)
if(checklib_pc_link_options)
  string(PREPEND checklib_pc_link_options " ")
endif()
# One file per protocol: checklib, checklib-kattis, checklib-cms.
foreach(protocol IN LISTS CHECKLIB_PROTOCOLS)
  checklib_protocol_names(${protocol} names)
  set(checklib_pc_name checklib${names_suffix})
  if(names_suffix)
    set(checklib_pc_protocol ", ${protocol} protocol")
  else()
    set(checklib_pc_protocol "")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/checklib.pc.in ${PROJECT_BINARY_DIR}/package/${checklib_pc_name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${checklib_pc_name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# Manual pages, compressed as Debian keeps them.
find_program(GZIP_EXECUTABLE gzip)
foreach(page checker checklib-run)
  # checklib-run is built only for POSIX systems; so is its page.
  if(NOT TARGET ${page})
    continue()
  endif()
  set(man_source ${PROJECT_SOURCE_DIR}/man/${page}.1)
  if(GZIP_EXECUTABLE)
    set(man_page ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
    add_custom_command(OUTPUT ${man_page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E copy ${man_source} ${PROJECT_BINARY_DIR}/man/${page}.1
      COMMAND ${GZIP_EXECUTABLE} -9 -n -f ${PROJECT_BINARY_DIR}/man/${page}.1
      DEPENDS ${man_source}
      COMMENT "Compressing the manual page ${page}.1"
      VERBATIM)
    add_custom_target(${page}_man ALL DEPENDS ${man_page})
  else()
    set(man_page ${man_source})
  endif()
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/docs/judges.md ${PROJECT_SOURCE_DIR}/docs/reference.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The examples of checkers, validators, interactors and generators of one's
# own, with their samples, ready to build against the package: their
# sources, build files and test files, and nothing a build left beside them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/own_checker ${PROJECT_SOURCE_DIR}/examples/validators
  ${PROJECT_SOURCE_DIR}/examples/interactive ${PROJECT_SOURCE_DIR}/examples/generators
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  FILES_MATCHING PATTERN "*.cc" PATTERN "*.txt" PATTERN "Makefile")
