# The game data build of cmake/GameData.cmake on a small game of its own: run by ctest as
# cmake -DMOPT_SOURCE_DIR=<root> -DMOPT_TOOL_DIR=<folder of mopt-*> -DMOPT_SCRATCH=<folder>
#       -P tests/cmake/GameDataTest.cmake
# It builds the game's data and its bundle, then breaks a script, an art file and a sound line:
# the failed steps must leave none of the files they made before. Any mistake fails the run.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/GameDataTestSupport.cmake)

set(project ${MOPT_SCRATCH}/project)
set(build ${MOPT_SCRATCH}/build)
file(REMOVE_RECURSE ${MOPT_SCRATCH})
game_data_test_project(${project})
file(WRITE ${project}/marbles/scripts/gamelogic.lua "marbles = 3\n")
file(WRITE ${project}/marbles/images/stones.art "sprite stone 8 8\n\tcircle 4 4 3 fill #888\n")
file(WRITE ${project}/marbles/audio/sounds.txt "knock.wav 1 synth 0.05 sine 440\n")

set(data ${build}/games/marbles/data_iphone)
set(made ${data}/scripts/gamelogic.lua ${data}/images/stones.sheet ${data}/images/stones.png ${data}/audio/knock.wav)

run("configuring" ok ${CMAKE_COMMAND} -S ${project} -B ${build} -G Ninja -DMOPT_SOURCE_DIR=${MOPT_SOURCE_DIR}
    -DMOPT_TOOL_DIR=${MOPT_TOOL_DIR})
run("building the data and its bundle" ok ${CMAKE_COMMAND} --build ${build} --target marbles_data_bundle)
foreach(file IN LISTS made ITEMS ${build}/games/marbles/bundled/data_iphone/data.bundle
        ${build}/games/marbles/bundled/data_iphone/bundleIndex.idx)
  if(NOT EXISTS ${file})
    message(SEND_ERROR "the build did not make ${file}")
  endif()
endforeach()
file(READ ${build}/data-targets.txt targets)
if(NOT targets STREQUAL "marbles_data ${build}/games/marbles\n")
  message(SEND_ERROR "data-targets.txt holds \"${targets}\"")
endif()

# Each source broken: the build fails and the files made from the old sources are gone. "-k 0"
# lets Ninja run every step rather than stop at the first failure.
file(WRITE ${project}/marbles/scripts/gamelogic.lua "marbles = \n")
file(WRITE ${project}/marbles/images/stones.art "sprite stone 8 8\n\tcircle 4 4 3 fill #88\n")
file(WRITE ${project}/marbles/audio/sounds.txt "knock.wav 1 synth 0.05 no-such-effect\n")
run("building broken sources" fails ${CMAKE_COMMAND} --build ${build} --target marbles_data -- -k 0)
foreach(file IN LISTS made)
  if(EXISTS ${file})
    message(SEND_ERROR "a failed step left ${file}")
  endif()
endforeach()
