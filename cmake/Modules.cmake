# One static library per module: mopt_<name> from <layer>/source/<name>/**.cpp (its linux/ backend
# folders included), public headers in <layer>/include/<name>/. A module without sources yet is an
# interface library so that others can already depend on it.
function(mopt_module name layer dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${layer}/source/${dir}/*.cpp
       ${PROJECT_SOURCE_DIR}/${layer}/source/${dir}/*.c)
  set(target mopt_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC
      ${PROJECT_SOURCE_DIR}/mopt-core/include ${PROJECT_SOURCE_DIR}/mopt/include)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    mopt_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE
      ${PROJECT_SOURCE_DIR}/mopt-core/include ${PROJECT_SOURCE_DIR}/mopt/include)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# A link edge added after both modules exist (static libraries may depend on each other in a cycle).
function(mopt_link_late from to)
  get_target_property(type mopt_${from} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(mopt_${from} INTERFACE mopt_${to})
  else()
    target_link_libraries(mopt_${from} PUBLIC mopt_${to})
  endif()
endfunction()

function(mopt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
