# cmake -DSOURCE_DIR=<top> -DWORK_DIR=<scratch folder> -P PlantedEngineInclude.cmake
# Runs cmake/CheckEngineLayers.cmake over a tiny tree of two engine folders:
# it must pass while the lower folder uses only itself, and fail, naming the
# line, once an include of the higher folder is planted in it, or a link of
# the higher folder's library.
set(tree ${WORK_DIR}/planted-engine)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/CMakeLists.txt "set(AVG_ENGINE_DIRS core render)\n")
file(WRITE ${tree}/engine/core/Log.h "#pragma once\n")
file(WRITE ${tree}/engine/render/Texture.h "#pragma once\n#include \"engine/core/Log.h\"\n")
file(WRITE ${tree}/engine/core/Log.cpp "#include \"engine/core/Log.h\"\n")

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${SOURCE_DIR}/cmake/CheckEngineLayers.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

run_check(code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the check fails a tree that keeps the order:\n${out}")
endif()

# expect_failure(<what the message must name>): the check fails on the tree
# as it is now and names the planted line.
function(expect_failure planted)
  run_check(code out)
  if(code EQUAL 0)
    message(FATAL_ERROR "the check passes a tree with ${planted}:\n${out}")
  endif()
  string(FIND "${out}" "${planted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check failed without naming ${planted}:\n${out}")
  endif()
endfunction()

file(APPEND ${tree}/engine/core/Log.cpp "#include \"engine/render/Texture.h\"\n")
expect_failure("engine/core/Log.cpp: #include \"engine/render/Texture.h\"")
file(WRITE ${tree}/engine/core/Log.cpp "#include \"engine/core/Log.h\"\n")
file(WRITE ${tree}/engine/core/CMakeLists.txt "target_link_libraries(engine_core PUBLIC engine_render)\n")
expect_failure("engine/core/CMakeLists.txt: engine_render")
file(REMOVE_RECURSE ${tree})
message(STATUS "the check fails on a planted upward include and on a planted upward link")
