# The game data build of cmake/GameData.cmake after sources went away: run by ctest as
# cmake -DMOPT_SOURCE_DIR=<root> -DMOPT_TOOL_DIR=<folder of mopt-*> -DMOPT_SCRATCH=<folder>
#       -P tests/cmake/GameDataPruneTest.cmake
# It builds a small game's data and bundle, then removes a script, renames a level and the
# picture a description packs, and leaves a file of its own in the data folder: the next build of
# the data target alone (which configures again by itself) and then of the bundle must leave
# exactly what the sources make. The folders' names hold blanks and brackets.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/GameDataTestSupport.cmake)

set(project "${MOPT_SCRATCH}/pro ject")
set(build "${MOPT_SCRATCH}/bu ild [1]")
set(game ${project}/marbles)
file(REMOVE_RECURSE ${MOPT_SCRATCH})
game_data_test_project(${project})
file(WRITE ${game}/scripts/gamelogic.lua "marbles = 3\n")
file(WRITE ${game}/scripts/extra.lua "grumblers = 2\n")
file(WRITE ${game}/levels/level1.lua "filename = \"level1.lua\"\n")
# A description that packs a picture (drawn here by the art generator) beside its sheet.
file(WRITE ${MOPT_SCRATCH}/pebble.art "sprite pebble 6 6\n\tcircle 3 3 2 fill #777\n")
run("drawing a picture" ok ${MOPT_TOOL_DIR}/mopt-artgen ${MOPT_SCRATCH}/pebble.art ${game}/images/pictures/sheet.txt
    --sheet unused.png)
file(WRITE ${game}/images/pebbles.sheet.txt "sheet gravel.png\n\tsprite pebble pictures/pebble.png\n")

set(out ${build}/games/marbles)
# The names of the files below the data folder and those of the bundle's index, each sorted.
function(check when expected)
  string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${out}/data_iphone")  # the folder's name as it is
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${out}/data_iphone "${pattern}/*")
  list(SORT files)
  if(NOT "${files}" STREQUAL "${expected}")
    message(SEND_ERROR "${when}: the data folder holds \"${files}\", not \"${expected}\"")
  endif()
  file(STRINGS ${out}/bundled/data_iphone/bundleIndex.idx lines)
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^data\\.bundle,([^,]*),.*$" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  list(SORT names)
  if(NOT "${names}" STREQUAL "${expected}")
    message(SEND_ERROR "${when}: the bundle's index lists \"${names}\", not \"${expected}\"")
  endif()
endfunction()

run("configuring" ok ${CMAKE_COMMAND} -S ${project} -B ${build} -G Ninja -DMOPT_SOURCE_DIR=${MOPT_SOURCE_DIR}
    -DMOPT_TOOL_DIR=${MOPT_TOOL_DIR})
run("building the data and its bundle" ok ${CMAKE_COMMAND} --build ${build} --target marbles_data_bundle)
check("first build" "images/gravel.png;images/pebbles.sheet;levels/level1.lua;scripts/extra.lua;scripts/gamelogic.lua")

file(REMOVE ${game}/scripts/extra.lua)
file(RENAME ${game}/levels/level1.lua ${game}/levels/level2.lua)
file(WRITE ${game}/levels/level2.lua "filename = \"level2.lua\"\n")
file(WRITE ${game}/images/pebbles.sheet.txt "sheet shingle.png\n\tsprite pebble pictures/pebble.png\n")
file(WRITE ${out}/data_iphone/scripts/stray.lua "left here\n")
run("building the data after the changes" ok ${CMAKE_COMMAND} --build ${build} --target marbles_data)
run("building the bundle" ok ${CMAKE_COMMAND} --build ${build} --target marbles_data_bundle)
check("after the changes" "images/pebbles.sheet;images/shingle.png;levels/level2.lua;scripts/gamelogic.lua")
