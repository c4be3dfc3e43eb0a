# cmake -DSOURCE_DIR=<top> -P CheckLayers.cmake
# Fails when a file under src/<folder>/ includes a header of a src/ folder that
# comes later in the link order (AVG_GAME_DIRS of the top CMakeLists.txt), when
# src/ includes a library header directly instead of going through engine/, or
# when a file forward-declares (`class X;`, `struct X;`) a class that only a
# later folder defines: naming a higher class is an upward dependency even
# without its header.
cmake_policy(SET CMP0007 NEW)
file(READ ${SOURCE_DIR}/CMakeLists.txt top)
string(REGEX MATCH "set\\(AVG_GAME_DIRS ([a-z ]+)\\)" _ "${top}")
string(REPLACE " " ";" order "${CMAKE_MATCH_1}")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)

# A class definition starts a line: `class X {`, `struct X final : Base`, or
# the name alone with its brace on the next line.
set(name "[A-Za-z_][A-Za-z_0-9]*")
set(definition "^[ \t]*(class|struct)[ \t]+(${name})([ \t]+final)?[ \t]*(:[^:]|{|$)")
# A forward declaration may follow a namespace's brace on the same line.
set(declaration "(^|[{;>])[ \t]*(class|struct)[ \t]+(${name})[ \t]*;")

# One read per file: its includes and the lines that define or declare a class.
set(index 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^src/([a-z]+)/" _ "${file}")
  list(FIND order "${CMAKE_MATCH_1}" level)
  set(level_${index} ${level})
  file(STRINGS ${SOURCE_DIR}/${file} lines_${index}
       REGEX "^[ \t]*#[ \t]*include|(^|[{;>])[ \t]*(class|struct)[ \t]+${name}")
  foreach(line IN LISTS lines_${index})
    if(line MATCHES "${definition}")
      set(class "${CMAKE_MATCH_2}")
      # The lowest folder that defines the name is where it lives.
      if(NOT DEFINED defined_${class} OR level LESS defined_${class})
        set(defined_${class} ${level})
      endif()
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

# The line number of the first line of `file` that is `text`.
function(line_number file text out)
  file(STRINGS ${SOURCE_DIR}/${file} all)
  list(FIND all "${text}" at)
  math(EXPR at "${at} + 1")
  set(${out} ${at} PARENT_SCOPE)
endfunction()

set(bad "")
set(index 0)
foreach(file IN LISTS files)
  set(from ${level_${index}})
  foreach(line IN LISTS lines_${index})
    if(line MATCHES "#[ \t]*include[ \t]+\"src/([a-z]+)/")
      list(FIND order "${CMAKE_MATCH_1}" to)
      if(to GREATER from OR to EQUAL -1)
        string(APPEND bad "  ${file}: ${line}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]+<(SDL[^>]*|lua\\.h|lua\\.hpp|lauxlib\\.h|lualib\\.h|vpx/[^>]*|libyuv[^>]*|vorbis/[^>]*|ogg/[^>]*|zip\\.h|zipconf\\.h|lzma\\.h|pixman[^>]*|nettle/[^>]*|ini\\.h|INIReader\\.h)>")
      string(APPEND bad "  ${file}: ${line} (library headers belong to engine/)\n")
    elseif(line MATCHES "${declaration}")
      set(class "${CMAKE_MATCH_3}")
      if(DEFINED defined_${class} AND defined_${class} GREATER from)
        list(GET order ${defined_${class}} higher)
        line_number(${file} "${line}" at)
        string(APPEND bad "  ${file}:${at}: ${line} (${class} is defined in src/${higher})\n")
      endif()
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
if(bad)
  message(FATAL_ERROR "Includes and declarations against the layer order ${order}:\n${bad}")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files of src/ include and name only their own or lower folders")
