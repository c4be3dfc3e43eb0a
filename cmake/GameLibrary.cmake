# avg_game_library(<folder> [BELOW <lower game folders...>] [ENGINE <engine targets...>])
# One library per src/ folder, avg_<folder>, from the folder's sources: static,
# or shared in the test build (AVG_SHARED_LIBS).
# BELOW names the game libraries it may use: only folders lower in the order
# that docs/architecture.md gives, so an upward call is a link error rather
# than a silent cycle.
function(avg_game_library folder)
  cmake_parse_arguments(L "" "" "BELOW;ENGINE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  set(deps)
  foreach(lower IN LISTS L_BELOW)
    list(APPEND deps avg_${lower})
  endforeach()
  if(sources)
    add_library(avg_${folder} ${sources})
    target_include_directories(avg_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(avg_${folder} PUBLIC ${deps} ${L_ENGINE})
  else()
    add_library(avg_${folder} INTERFACE)
    target_include_directories(avg_${folder} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(avg_${folder} INTERFACE ${deps} ${L_ENGINE})
  endif()
endfunction()
