# The judge protocols, listed once: the build makes an archive, a program of
# the bundled checker, a pkg-config file and a unit test set of each from this
# list, and the installed package takes its targets and the functions below
# from it too. The first is the default, whose names carry no suffix.
set(CHECKLIB_PROTOCOLS classic kattis cms)
# The kinds of program the library is for, and the protocols each speaks. An
# archive holds, for each kind its protocol does not speak, a stand-in that
# refuses such a program at link time. A generator speaks none: it writes a
# test to standard output, and no judge runs it.
set(CHECKLIB_PROGRAM_KINDS checker validator interactor generator)
set(CHECKLIB_checker_PROTOCOLS classic kattis cms)
set(CHECKLIB_validator_PROTOCOLS classic kattis)
set(CHECKLIB_interactor_PROTOCOLS classic kattis cms)
set(CHECKLIB_generator_PROTOCOLS "")

# checklib_protocol_names(PROTOCOL PREFIX) sets in the caller's scope the
# names of PROTOCOL's library:
#   PREFIX_target  the CMake target: checklib::checklib, checklib::kattis, ...
#   PREFIX_export  the target's name in the package: checklib, kattis, ...
#   PREFIX_suffix  of its archive, pkg-config file and programs: "", -kattis, ...
function(checklib_protocol_names protocol prefix)
  if(NOT protocol IN_LIST CHECKLIB_PROTOCOLS)
    message(FATAL_ERROR "checklib: no protocol '${protocol}' (${CHECKLIB_PROTOCOLS})")
  endif()
  list(GET CHECKLIB_PROTOCOLS 0 default)
  if(protocol STREQUAL default)
    set(export checklib)
    set(${prefix}_suffix "" PARENT_SCOPE)
  else()
    set(export ${protocol})
    set(${prefix}_suffix -${protocol} PARENT_SCOPE)
  endif()
  set(${prefix}_export ${export} PARENT_SCOPE)
  set(${prefix}_target checklib::${export} PARENT_SCOPE)
endfunction()

# checklib_add_checker(NAME SOURCES... [PROTOCOLS classic kattis cms]): a
# checker program per judge protocol named (default: classic only): NAME on
# checklib::checklib (the classic protocol), NAME-kattis on checklib::kattis,
# NAME-cms on checklib::cms. The sources are compiled once for all of them.
# Each program is optimised (-O2) and linked statically whatever the build
# type: a judge runs it once per test, often in a sandbox without the C++
# runtime. The -O2 comes after the build type's flags, so it wins. A library
# built with the sanitizers (CHECKLIB_SANITIZED) needs their runtimes, which
# only a dynamic program can load: its checkers are linked dynamically.
function(checklib_add_checker name)
  _checklib_add_programs(checker checklib_add_checker ${name} ${ARGN})
endfunction()

# checklib_add_validator(NAME SOURCES... [PROTOCOLS classic kattis]): a
# validator program (on checklib/validator.h) per judge protocol named, built
# as checklib_add_checker builds checkers: NAME (classic), NAME-kattis (the
# package format's input validator).
function(checklib_add_validator name)
  _checklib_add_programs(validator checklib_add_validator ${name} ${ARGN})
endfunction()

# checklib_add_generator(NAME SOURCES...): a test generator (on
# checklib/random.h, which needs no archive), one program whatever the
# protocols, optimised and linked as checkers are. It links the default
# protocol's archive for the include path, and takes from it only what it
# calls.
function(checklib_add_generator name)
  add_executable(${name} ${ARGN})
  list(GET CHECKLIB_PROTOCOLS 0 protocol)
  checklib_protocol_names(${protocol} library)
  target_link_libraries(${name} PRIVATE ${library_target})
  target_compile_options(${name} PRIVATE -O2)
  if(NOT CHECKLIB_SANITIZED)
    target_link_options(${name} PRIVATE -static)
  endif()
endfunction()

# checklib_add_interactor(NAME SOURCES... [PROTOCOLS classic kattis cms]): an
# interactor program (on checklib/interactor.h) per judge protocol named,
# built as checklib_add_checker builds checkers: NAME (classic), NAME-kattis
# (the package format's interactive validator), NAME-cms (the manager of a
# Communication task).
function(checklib_add_interactor name)
  _checklib_add_programs(interactor checklib_add_interactor ${name} ${ARGN})
endfunction()

# What they all do: `kind` picks the protocols taken, `caller` names the
# function in messages.
function(_checklib_add_programs kind caller name)
  cmake_parse_arguments(PARSE_ARGV 3 program "" "" "PROTOCOLS")
  set(protocols ${program_PROTOCOLS})
  if(NOT protocols)
    list(GET CHECKLIB_PROTOCOLS 0 protocols)
  endif()
  set(known ${CHECKLIB_${kind}_PROTOCOLS})
  foreach(protocol IN LISTS protocols)
    if(NOT protocol IN_LIST known)
      string(REPLACE ";" ", " names "${known}")
      if(protocol IN_LIST CHECKLIB_PROTOCOLS)
        message(FATAL_ERROR "${caller}(${name}): a ${kind} has no '${protocol}' protocol (${names})")
      endif()
      message(FATAL_ERROR "${caller}(${name}): unknown protocol '${protocol}' (${names})")
    endif()
  endforeach()
  set(sources ${name}-checker-objects)
  add_library(${sources} OBJECT ${program_UNPARSED_ARGUMENTS})
  target_link_libraries(${sources} PRIVATE checklib::checklib)
  target_compile_options(${sources} PRIVATE -O2)
  foreach(protocol IN LISTS protocols)
    checklib_protocol_names(${protocol} library)
    set(program ${name}${library_suffix})
    add_executable(${program} $<TARGET_OBJECTS:${sources}>)
    target_link_libraries(${program} PRIVATE ${library_target})
    if(NOT CHECKLIB_SANITIZED)
      target_link_options(${program} PRIVATE -static)
    endif()
  endforeach()
endfunction()
