# The library in one header per judge protocol (checklib.hpp, checklib-kattis.hpp,
# checklib-cms.hpp), for judges that compile a checker's sources themselves.
# scripts/single_header.py joins the files; the lists it joins are written
# here from the targets the archives are made of, so that a file added to a
# target is in the header of the next build.

find_package(Python3 3.8 REQUIRED COMPONENTS Interpreter)
set(CHECKLIB_SINGLE_HEADER_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/single_header.py)
set(CHECKLIB_SINGLE_HEADER_DIR ${PROJECT_BINARY_DIR}/single_header)

# checklib_single_header_choice(WHEN CONDITION FILES a.cc... OTHERWISE b.cc...):
# files of which a build takes one set by the system it builds for; the
# single header holds both, picked by CONDITION, a test of the compiler's
# predefined macros that holds where FILES are the ones to take. Paths are
# from the calling folder.
function(checklib_single_header_choice)
  cmake_parse_arguments(PARSE_ARGV 0 choice "" "WHEN" "FILES;OTHERWISE")
  list(TRANSFORM choice_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(TRANSFORM choice_OTHERWISE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  get_property(count GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICES)
  if(NOT count)
    set(count 0)
  endif()
  set_property(GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${count}_WHEN "${choice_WHEN}")
  set_property(GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${count}_FILES "${choice_FILES}")
  set_property(GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${count}_OTHERWISE "${choice_OTHERWISE}")
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICES ${count})
endfunction()

# The entries of TARGETS' sources but those matching `refused`, in the
# script's list form, into `out`: a file of a choice brings the whole choice,
# once.
function(_checklib_single_header_entries out refused)
  get_property(choices GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICES)
  if(NOT choices)
    set(choices 0)
  endif()
  set(entries "")
  set(taken "")
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cc|cpp|h)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
      if(source MATCHES "${refused}")
        continue()
      endif()
      set(block "source ${source}\n")
      set(index 0)
      while(index LESS choices)
        get_property(when GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${index}_WHEN)
        get_property(files GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${index}_FILES)
        get_property(otherwise GLOBAL PROPERTY CHECKLIB_SINGLE_HEADER_CHOICE_${index}_OTHERWISE)
        if(source IN_LIST files OR source IN_LIST otherwise)
          if(index IN_LIST taken)
            set(block "")
          else()
            list(APPEND taken ${index})
            list(TRANSFORM files PREPEND "source ")
            list(TRANSFORM otherwise PREPEND "source ")
            list(JOIN files "\n" files)
            list(JOIN otherwise "\n" otherwise)
            set(block "if ${when}\n${files}\nelse\n${otherwise}\nendif\n")
          endif()
        endif()
        math(EXPR index "${index} + 1")
      endwhile()
      string(APPEND entries "${block}")
    endforeach()
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# checklib_single_header_list(FILE PROTOCOL TARGETS...): writes the list of
# TARGETS' sources, with the public headers first, to FILE. A kind of program
# PROTOCOL does not speak is left out, its header, its folder and the
# protocol's stand-ins (checklib/<kind>.h, checklib/<kind>/,
# protocols/<protocol>_no_<kind>.cc): the archive refuses such a program when
# it links, the header when it compiles, as the name is not there.
function(checklib_single_header_list file protocol)
  set(refused "^$")
  foreach(kind IN LISTS CHECKLIB_PROGRAM_KINDS)
    if(CHECKLIB_${kind}_PROTOCOLS AND NOT protocol IN_LIST CHECKLIB_${kind}_PROTOCOLS)
      string(APPEND refused "|/checklib/(${kind}\\.h|${kind}/|protocols/${protocol}_no_${kind}\\.cc)")
    endif()
  endforeach()
  set(text "root ${PROJECT_SOURCE_DIR}\n")
  get_target_property(headers checklib HEADER_SET)
  # A header under detail/ is the inline part of the one that includes it
  # at its end, where it is inlined.
  list(FILTER headers EXCLUDE REGEX "/detail/")
  foreach(header IN LISTS headers)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/checklib NORMALIZE)
    if(header MATCHES "${refused}")
      continue()
    endif()
    string(APPEND text "header ${header}\n")
  endforeach()
  _checklib_single_header_entries(entries "${refused}" ${ARGN})
  string(APPEND text "${entries}")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# The headers, one per protocol, made at build time by the target
# checklib_single_headers; CHECKLIB_SINGLE_HEADERS names their files and
# CHECKLIB_SINGLE_HEADER_<protocol> each one.
function(checklib_add_single_headers)
  set(headers "")
  file(GLOB_RECURSE library_files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/checklib/*.h ${PROJECT_SOURCE_DIR}/checklib/*.cc
    ${PROJECT_SOURCE_DIR}/platform/*.h ${PROJECT_SOURCE_DIR}/platform/*.cc
    ${PROJECT_SOURCE_DIR}/textutil/*.h ${PROJECT_SOURCE_DIR}/textutil/*.cc)
  foreach(protocol IN LISTS CHECKLIB_PROTOCOLS)
    checklib_protocol_names(${protocol} names)
    set(list ${CHECKLIB_SINGLE_HEADER_DIR}/checklib${names_suffix}.list)
    set(header ${CHECKLIB_SINGLE_HEADER_DIR}/checklib${names_suffix}.hpp)
    checklib_single_header_list(${list} ${protocol} platform textutil checklib_shared checklib_protocol_${protocol})
    add_custom_command(OUTPUT ${header}
      COMMAND Python3::Interpreter ${CHECKLIB_SINGLE_HEADER_SCRIPT} header ${list} ${header}
      DEPENDS ${CHECKLIB_SINGLE_HEADER_SCRIPT} ${list} ${library_files}
      COMMENT "Joining the ${protocol} library into checklib${names_suffix}.hpp")
    list(APPEND headers ${header})
    set(CHECKLIB_SINGLE_HEADER_${protocol} ${header} PARENT_SCOPE)
    set(CHECKLIB_SINGLE_HEADER_LIST_${protocol} ${list} PARENT_SCOPE)
  endforeach()
  add_custom_target(checklib_single_headers ALL DEPENDS ${headers})
  set(CHECKLIB_SINGLE_HEADERS ${headers} PARENT_SCOPE)
endfunction()

# checklib_join_single_header_program(OUT NAME PROTOCOL SOURCES...): the file
# single_header/programs/NAME.cc, made at build time from SOURCES joined on
# PROTOCOL's single header, into OUT; the target NAME-joined makes it.
function(checklib_join_single_header_program out name protocol)
  set(joined ${CHECKLIB_SINGLE_HEADER_DIR}/programs/${name}.cc)
  set(header ${CHECKLIB_SINGLE_HEADER_${protocol}})
  set(sources ${ARGN})
  list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  add_custom_command(OUTPUT ${joined}
    COMMAND Python3::Interpreter ${CHECKLIB_SINGLE_HEADER_SCRIPT} program
            ${CHECKLIB_SINGLE_HEADER_LIST_${protocol}} ${header} ${joined} ${sources}
    DEPENDS ${CHECKLIB_SINGLE_HEADER_SCRIPT} ${header} ${sources}
    COMMENT "Joining ${name} on ${protocol}'s single header")
  add_custom_target(${name}-joined ALL DEPENDS ${joined})
  add_dependencies(${name}-joined checklib_single_headers)
  set(${out} ${joined} PARENT_SCOPE)
endfunction()

# checklib_add_single_header_program(NAME PROTOCOL SOURCES...): the program
# NAME built from one file, SOURCES joined on PROTOCOL's single header, with
# nothing of the library's build: optimised and static as a judge compiles it.
function(checklib_add_single_header_program name protocol)
  checklib_join_single_header_program(joined ${name} ${protocol} ${ARGN})
  add_executable(${name} ${joined})
  add_dependencies(${name} ${name}-joined)
  # The joined file is the sources' own code, linted where they are.
  set_target_properties(${name} PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
                                           CXX_CLANG_TIDY "")
  target_include_directories(${name} PRIVATE ${CHECKLIB_SINGLE_HEADER_DIR})
  target_compile_options(${name} PRIVATE -O2 -Wall -Wextra -Wpedantic)
  if(NOT CHECKLIB_SANITIZED)
    target_link_options(${name} PRIVATE -static)
  endif()
  target_link_libraries(${name} PRIVATE ${CHECKER_PLATFORM_LIBRARIES})
endfunction()

# checklib_add_single_header_twin(TARGET): TARGET, a program of this tree on
# one protocol's archive, built again as TARGET-single from its sources (and
# those of the object libraries it takes) joined on that protocol's single
# header, with TARGET's own compile options. Nothing if TARGET links no
# archive of the library.
function(checklib_add_single_header_twin target)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(protocol "")
  foreach(candidate IN LISTS CHECKLIB_PROTOCOLS)
    checklib_protocol_names(${candidate} names)
    string(REPLACE "-" "_" archive checklib${names_suffix})
    if(names_target IN_LIST links OR archive IN_LIST links)
      set(protocol ${candidate})
    endif()
  endforeach()
  if(NOT protocol)
    return()
  endif()
  set(sources "")
  set(options "")
  _checklib_twin_sources(${target} sources options)
  set(twin ${target}-single)
  checklib_add_single_header_program(${twin} ${protocol} ${sources})
  # What the original was built with that is the setter's choice, such as
  # -fno-exceptions, but nothing of the library's build.
  target_compile_options(${twin} PRIVATE ${options})
endfunction()

function(_checklib_twin_sources target sources_var options_var)
  get_target_property(own_sources ${target} SOURCES)
  get_target_property(own_dir ${target} SOURCE_DIR)
  get_target_property(own_options ${target} COMPILE_OPTIONS)
  set(found ${${sources_var}})
  set(flags ${${options_var}})
  if(own_options)
    list(APPEND flags ${own_options})
  endif()
  foreach(source IN LISTS own_sources)
    if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
      _checklib_twin_sources(${CMAKE_MATCH_1} found flags)
    elseif(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${own_dir} NORMALIZE)
      list(APPEND found ${source})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  set(${sources_var} ${found} PARENT_SCOPE)
  set(${options_var} ${flags} PARENT_SCOPE)
endfunction()

# checklib_package_headers: copies the headers over their copies in the
# problem packages (examples/packages/), which judges compile as they are;
# a test checks that the copies are current.
function(checklib_add_package_headers_target)
  file(GLOB_RECURSE copies CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/packages/checklib*.hpp)
  set(commands "")
  foreach(copy IN LISTS copies)
    cmake_path(GET copy FILENAME header)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${CHECKLIB_SINGLE_HEADER_DIR}/${header} ${copy})
  endforeach()
  add_custom_target(checklib_package_headers ${commands}
    COMMENT "Copying the single headers into examples/packages")
  add_dependencies(checklib_package_headers checklib_single_headers)
endfunction()
