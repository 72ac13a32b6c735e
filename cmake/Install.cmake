# What `cmake --install` lays out:
#   bin/checker                              the program
#   <libdir>/libchecklib.a                   the verdict library, self-contained
#   include/checklib/{checklib,platform,textutil}/  its public headers
#   <libdir>/cmake/checklib/                 find_package(checklib) -> checklib::checklib
#   <libdir>/pkgconfig/checklib.pc           pkg-config --cflags --libs checklib
#   share/man/man1/checker.1.gz              checker(1)
#   share/doc/checker/                       README.md, LICENSE, judges.md and
#                                            examples/own_checker
# Every installed path is relative to the prefix, so the tree can be moved
# (cmake --install --prefix, a .deb under /usr) without being rebuilt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# In the tree the library is three archives (platform, textutil, checklib),
# linked along the arrows. A user gets one: the same objects, archived
# together, so that -lchecklib or checklib::checklib is all a checker needs.
add_library(checklib_package STATIC
  $<TARGET_OBJECTS:platform> $<TARGET_OBJECTS:textutil> $<TARGET_OBJECTS:checklib>)
set_target_properties(checklib_package PROPERTIES
  OUTPUT_NAME checklib
  EXPORT_NAME checklib
  LINKER_LANGUAGE CXX
  ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/package)
# The headers use C++20 (std::span, constexpr texts); a user's warnings and
# exception settings are the user's own, so nothing else is imposed.
target_compile_features(checklib_package INTERFACE cxx_std_20)
# The headers include one another from the root ("platform/platform.h"), so
# they keep their folders, under include/checklib/ so that no folder of the
# system's include directory but that one is ours. Internal headers stay
# behind.
target_sources(checklib_package PUBLIC
  FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES
    ${PROJECT_SOURCE_DIR}/checklib/checklib.h
    ${PROJECT_SOURCE_DIR}/checklib/quick_scan.h
    ${PROJECT_SOURCE_DIR}/textutil/textutil.h
    ${PROJECT_SOURCE_DIR}/platform/platform.h
    ${PROJECT_SOURCE_DIR}/platform/text_file.h)
# Built under the sanitizers, the archive calls into their runtimes; a checker
# linked against it needs them too, so the flags travel with the package (here
# and in checklib.pc).
set(checklib_link_options "")
if(CHECKER_SANITIZE)
  set(checklib_link_options -fsanitize=address,undefined)
  target_link_options(checklib_package INTERFACE ${checklib_link_options})
endif()
# The file set names the include folder for CMake 3.23 on; older users of the
# package find it here.
target_include_directories(checklib_package INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/checklib>)
add_library(checklib::checklib ALIAS checklib_package)

install(TARGETS checker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS checklib_package EXPORT checklibTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/checklib)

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
list(JOIN checklib_link_options " " checklib_pc_link_options)
if(checklib_pc_link_options)
  string(PREPEND checklib_pc_link_options " ")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/checklib.pc.in ${PROJECT_BINARY_DIR}/package/checklib.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/checklib.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Manual page, compressed as Debian keeps them.
set(checker_man_source ${PROJECT_SOURCE_DIR}/man/checker.1)
find_program(GZIP_EXECUTABLE gzip)
if(GZIP_EXECUTABLE)
  set(checker_man_page ${PROJECT_BINARY_DIR}/man/checker.1.gz)
  add_custom_command(OUTPUT ${checker_man_page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E copy ${checker_man_source} ${PROJECT_BINARY_DIR}/man/checker.1
    COMMAND ${GZIP_EXECUTABLE} -9 -n -f ${PROJECT_BINARY_DIR}/man/checker.1
    DEPENDS ${checker_man_source}
    COMMENT "Compressing the manual page checker.1"
    VERBATIM)
  add_custom_target(checker_man ALL DEPENDS ${checker_man_page})
else()
  set(checker_man_page ${checker_man_source})
endif()
install(FILES ${checker_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/docs/judges.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The example of a checker of one's own, ready to build against the package.
set(checker_example ${PROJECT_SOURCE_DIR}/examples/own_checker)
install(FILES ${checker_example}/integers_checker.cc ${checker_example}/reals_checker.cc
  ${checker_example}/path_checker.cc ${checker_example}/CMakeLists.txt ${checker_example}/Makefile
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/own_checker)
install(FILES ${checker_example}/sample/input.txt ${checker_example}/sample/answer.txt
  ${checker_example}/sample/output.txt ${checker_example}/sample/wrong.txt
  ${checker_example}/sample/extra.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/own_checker/sample)
install(FILES ${checker_example}/reals_sample/input.txt ${checker_example}/reals_sample/answer.txt
  ${checker_example}/reals_sample/output.txt ${checker_example}/reals_sample/wrong.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/own_checker/reals_sample)
install(FILES ${checker_example}/path_sample/input.txt ${checker_example}/path_sample/answer.txt
  ${checker_example}/path_sample/weak_answer.txt ${checker_example}/path_sample/output.txt
  ${checker_example}/path_sample/longer.txt ${checker_example}/path_sample/invalid.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/own_checker/path_sample)
