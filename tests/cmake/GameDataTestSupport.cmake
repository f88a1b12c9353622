# What the tests of the game data build share: a project of their own that imports the tools of
# MOPT_TOOL_DIR and builds the data of one game, "marbles", with cmake/GameData.cmake, and a way
# to run a command and fail the test on an unexpected outcome.

# Writes <project>/CMakeLists.txt: the game of <project>/marbles, its data in <build>/games/marbles.
function(game_data_test_project project)
  file(WRITE ${project}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(game_data_test NONE)
foreach(tool respack scriptpack bundle artgen fontgen)
  add_executable(mopt-${tool} IMPORTED)
  set_target_properties(mopt-${tool} PROPERTIES IMPORTED_LOCATION ${MOPT_TOOL_DIR}/mopt-${tool})
endforeach()
include(${MOPT_SOURCE_DIR}/cmake/GameData.cmake)
mopt_add_game_data(marbles_data ${CMAKE_CURRENT_SOURCE_DIR}/marbles ${CMAKE_BINARY_DIR}/games/marbles)
]=])
endfunction()

# Runs the command; "ok" fails the test when it fails, "fails" when it succeeds.
function(run what expected)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "ok" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}")
  elseif(expected STREQUAL "fails" AND status EQUAL 0)
    message(FATAL_ERROR "${what} succeeded but should fail:\n${out}")
  endif()
endfunction()
