# cmake -DSOURCE_DIR=<top> -P CheckLogging.cmake
# Fails when a file under src/ writes a log line past the game's one log
# (src/core/Log.h): the engine log called or included directly, the standard
# streams, the C output functions or SDL's log. Only src/core/Log.cpp, the
# log itself, reaches the engine log and the standard output.
set(own_log src/core/Log.cpp)
set(checks
    "#[ \t]*include[ \t]+\"engine/core/Log\\.h\"|the engine log's header"
    "engine::Log[^A-Za-z0-9_]|the engine log"
    "std::(cout|cerr|clog|wcout|wcerr|wclog)[^A-Za-z0-9_]|a standard stream"
    "(^|[^A-Za-z0-9_])(printf|fprintf|vprintf|vfprintf|puts|fputs|putchar|fputc|perror)[ \t]*\\(|a C output function"
    "(^|[^A-Za-z0-9_])(stdout|stderr)([^A-Za-z0-9_]|$)|the standard output or error"
    "(^|[^A-Za-z0-9_])SDL_Log|SDL's log")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM files ${own_log})
set(bad "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*//.*" "" code "${line}")
    foreach(check IN LISTS checks)
      string(REPLACE "|" ";" parts "${check}")
      list(POP_BACK parts what)
      list(JOIN parts "|" pattern)
      if(code MATCHES "${pattern}")
        string(STRIP "${line}" shown)
        string(APPEND bad "  ${file}: ${what}: ${shown}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Log lines written past src/core/Log.h:\n${bad}")
endif()
list(LENGTH files count)
message(STATUS "logging: ${count} files of src/ log only through src/core/Log.h")
