# Run by ctest in script mode: checklib_add_checker or checklib_add_validator
# (CALLER) with PROTOCOLS given as PROTOCOL, which must be refused before any
# target is made; ctest matches the message.
cmake_minimum_required(VERSION 3.16)
include(${CHECKLIB_SOURCE}/cmake/checklibCheckers.cmake)
cmake_language(CALL ${CALLER} x x.cc PROTOCOLS classic ${PROTOCOL})
message(FATAL_ERROR "${CALLER}(x ... PROTOCOLS classic ${PROTOCOL}) was not refused")
