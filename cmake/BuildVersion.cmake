# Writes the build's version header: the project's version and where the sources stood
# (git describe), rewritten only when it changes so that a build recompiles nothing new.
# Called with -DSRC=<source folder> -DOUT=<header> -DVERSION=<project version>.
set(describe "")
find_program(GIT git)
if(GIT AND EXISTS "${SRC}/.git")
  execute_process(COMMAND ${GIT} describe --tags --always --dirty
                  WORKING_DIRECTORY "${SRC}" OUTPUT_VARIABLE describe ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(text "#pragma once\n#define ODV_VERSION \"${VERSION}\"\n#define ODV_GIT_DESCRIBE \"${describe}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
