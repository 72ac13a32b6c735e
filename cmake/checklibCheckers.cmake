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
  _checklib_add_programs(checklib_add_checker "classic;kattis;cms" ${name} ${ARGN})
endfunction()

# checklib_add_validator(NAME SOURCES... [PROTOCOLS classic kattis]): a
# validator program (on checklib/validator.h) per judge protocol named, built
# as checklib_add_checker builds checkers: NAME (classic), NAME-kattis (the
# package format's input validator).
function(checklib_add_validator name)
  _checklib_add_programs(checklib_add_validator "classic;kattis" ${name} ${ARGN})
endfunction()

# checklib_add_interactor(NAME SOURCES... [PROTOCOLS classic kattis cms]): an
# interactor program (on checklib/interactor.h) per judge protocol named,
# built as checklib_add_checker builds checkers: NAME (classic), NAME-kattis
# (the package format's interactive validator), NAME-cms (the manager of a
# Communication task).
function(checklib_add_interactor name)
  _checklib_add_programs(checklib_add_interactor "classic;kattis;cms" ${name} ${ARGN})
endfunction()

# What they all do: `caller` names the function in messages, `known` lists the
# protocols it takes.
function(_checklib_add_programs caller known name)
  cmake_parse_arguments(PARSE_ARGV 3 program "" "" "PROTOCOLS")
  set(protocols ${program_PROTOCOLS})
  if(NOT protocols)
    set(protocols classic)
  endif()
  set(sources ${name}-checker-objects)
  add_library(${sources} OBJECT ${program_UNPARSED_ARGUMENTS})
  target_link_libraries(${sources} PRIVATE checklib::checklib)
  target_compile_options(${sources} PRIVATE -O2)
  foreach(protocol IN LISTS protocols)
    if(NOT protocol IN_LIST known)
      string(REPLACE ";" ", " names "${known}")
      message(FATAL_ERROR "${caller}(${name}): unknown protocol '${protocol}' (${names})")
    endif()
    if(protocol STREQUAL "classic")
      set(program ${name})
      set(library checklib::checklib)
    else()
      set(program ${name}-${protocol})
      set(library checklib::${protocol})
    endif()
    add_executable(${program} $<TARGET_OBJECTS:${sources}>)
    target_link_libraries(${program} PRIVATE ${library})
    if(NOT CHECKLIB_SANITIZED)
      target_link_options(${program} PRIVATE -static)
    endif()
  endforeach()
endfunction()
