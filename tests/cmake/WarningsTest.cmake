# The warning settings of cmake/Warnings.cmake on a small project of their own: run by ctest as
# cmake -DMOPT_SOURCE_DIR=<root> -DMOPT_SCRATCH=<folder> -DMOPT_CXX=<compiler>
#       -P tests/cmake/WarningsTest.cmake
# With MOPT_WARNINGS_AS_ERRORS a warning in our own code fails the build, while a third-party
# library (built with -w, as cmake/ThirdParty.cmake builds them) still builds; without it the
# warning is only shown. Any mistake fails the run.
cmake_minimum_required(VERSION 3.25)

set(project ${MOPT_SCRATCH}/project)
file(REMOVE_RECURSE ${MOPT_SCRATCH})
file(WRITE ${project}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(warnings_test CXX)
include(${MOPT_SOURCE_DIR}/cmake/Warnings.cmake)
add_library(own STATIC own.cpp)
mopt_warnings(own)
add_library(borrowed STATIC borrowed.cpp)
target_compile_options(borrowed PRIVATE -w)
]=])
# Members initialised out of their order, and an else that could belong to either if.
set(warned [=[
struct Plank
{
	Plank() : m_length(2), m_width(1) {}
	int m_width;
	int m_length;
};
int lean(bool a, bool b)
{
	Plank p;
	if (a)
		if (b)
			return p.m_width;
		else
			return p.m_length;
	return 0;
}
]=])
file(WRITE ${project}/own.cpp "${warned}")
file(WRITE ${project}/borrowed.cpp "${warned}")

function(build name werror expected)
  set(dir ${MOPT_SCRATCH}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${dir} -G Ninja -DCMAKE_CXX_COMPILER=${MOPT_CXX}
                          -DMOPT_SOURCE_DIR=${MOPT_SOURCE_DIR} -DMOPT_WARNINGS_AS_ERRORS=${werror}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "configuring ${name} failed (${status}):\n${out}")
  endif()
  foreach(target own borrowed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} --target ${target}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    list(POP_FRONT expected outcome)
    if(outcome STREQUAL "fails" AND status EQUAL 0)
      message(SEND_ERROR "${name}: ${target} built although it warns:\n${out}")
    elseif(outcome STREQUAL "builds" AND NOT status EQUAL 0)
      message(SEND_ERROR "${name}: ${target} failed (${status}):\n${out}")
    endif()
    if(target STREQUAL "own" AND NOT (out MATCHES "reorder" AND out MATCHES "dangling-else"))
      message(SEND_ERROR "${name}: the warnings of our own code are not shown:\n${out}")
    endif()
  endforeach()
endfunction()

build(errors ON "fails;builds")
build(shown OFF "builds;builds")
