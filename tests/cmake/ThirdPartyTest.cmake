# The third-party build of cmake/ThirdParty.cmake from a sources folder whose name holds "[", "]",
# "*" and "?": run by ctest as
# cmake -DMOPT_SOURCE_DIR=<root> -DMOPT_THIRD_PARTY_DIR=<the prepared sources> -DMOPT_SCRATCH=<folder>
#       -P tests/cmake/ThirdPartyTest.cmake
# The prepared sources are linked into such a folder; a project that builds them from there must
# configure, which needs every source file found (the folder's name taken as a name, not a pattern).
cmake_minimum_required(VERSION 3.25)

set(project ${MOPT_SCRATCH}/project)
set(sources "${MOPT_SCRATCH}/th[i]rd*party?")
file(REMOVE_RECURSE ${MOPT_SCRATCH})
string(REGEX REPLACE "([][*?])" "[\\1]" prepared "${MOPT_THIRD_PARTY_DIR}")
file(GLOB entries RELATIVE ${MOPT_THIRD_PARTY_DIR} "${prepared}/*")
foreach(entry IN LISTS entries)
  file(MAKE_DIRECTORY ${sources})
  file(CREATE_LINK ${MOPT_THIRD_PARTY_DIR}/${entry} ${sources}/${entry} SYMBOLIC)
endforeach()
file(WRITE ${project}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(third_party_test C CXX)
set(PROJECT_SOURCE_DIR ${MOPT_SOURCE_DIR})  # where the module finds its patches
include(${MOPT_SOURCE_DIR}/cmake/ThirdParty.cmake)
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${MOPT_SCRATCH}/build -G Ninja
                        -DMOPT_SOURCE_DIR=${MOPT_SOURCE_DIR} -DMOPT_THIRD_PARTY_DIR=${sources}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring with the sources in ${sources} failed (${status}):\n${out}")
endif()
