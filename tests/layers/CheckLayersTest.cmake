# cmake -DSOURCE_DIR=<top> -DWORK_DIR=<dir> -DCASE=<upward|clean> -P CheckLayersTest.cmake
# Runs the layers check on a tiny tree of two folders, core below frame.
# upward: a core header forward-declares a class that frame defines, inside
# a namespace block; the check must fail and name the file, the line and
# frame. clean: core declares only its own class and frame a core class;
# the check must pass.
set(tree ${WORK_DIR}/layers_${CASE})
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/CMakeLists.txt "set(AVG_GAME_DIRS core frame)\n")
file(WRITE ${tree}/src/frame/Top.h "#pragma once\nnamespace avg {\n\nclass Base;\n\nclass Top : public Base {};\n\n}  // namespace avg\n")
if(CASE STREQUAL "upward")
  file(WRITE ${tree}/src/core/Base.h "#pragma once\nnamespace avg {\n\nclass Top;\n\nclass Base {};\n\n}  // namespace avg\n")
else()
  file(WRITE ${tree}/src/core/Base.h "#pragma once\nnamespace avg {\n\nclass Base;\nstruct Other;\n\nclass Base {};\n\n}  // namespace avg\n")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckLayers.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${tree})
if(CASE STREQUAL "upward")
  if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a core header that forward-declares a frame class:\n${out}")
  endif()
  if(NOT out MATCHES "src/core/Base\\.h:4: class Top; \\(Top is defined in src/frame\\)")
    message(FATAL_ERROR "The check failed without naming the file, the line and the folder:\n${out}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "The check failed a tree that names only its own or lower classes:\n${out}")
endif()
