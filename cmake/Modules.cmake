# One static library per module: mopt_<name> from <layer>/source/<dir>/**.cpp (its linux/ backend
# folders included), public headers in <layer>/include/<dir>/. A module without sources yet is an
# interface library so that others can already depend on it.
#
# A module sees only its own headers and those of the modules it links: each module has an include
# root of its own in the build tree (include-roots/<name>/) holding links to the header folders (or
# single headers) it offers, and links pass the roots on. Options:
#   DEPS     the libraries the module uses (modules, third-party targets)
#   SOURCES  the module's sources, relative to <layer>/source/<dir>, when it is a part of a folder
#            that another module globs (the globbing module must be declared after it)
#   HEADERS  what the module offers, relative to <layer>/include (default: the folder <dir>)

set(MOPT_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)
file(REMOVE_RECURSE ${MOPT_INCLUDE_ROOTS})
set_property(GLOBAL PROPERTY MOPT_CLAIMED_SOURCES "")
set_property(GLOBAL PROPERTY MOPT_MODULES "")

function(mopt_module name layer dir)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES;HEADERS" ${ARGN})
  set(source_dir ${PROJECT_SOURCE_DIR}/${layer}/source/${dir})
  get_property(claimed GLOBAL PROPERTY MOPT_CLAIMED_SOURCES)
  if(M_SOURCES)
    list(TRANSFORM M_SOURCES PREPEND ${source_dir}/ OUTPUT_VARIABLE sources)
    set_property(GLOBAL APPEND PROPERTY MOPT_CLAIMED_SOURCES ${sources})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.cpp ${source_dir}/*.c)
    if(sources AND claimed)
      list(REMOVE_ITEM sources ${claimed})
    endif()
  endif()

  if(NOT M_HEADERS)
    set(M_HEADERS ${dir})
  endif()
  set(target mopt_${name})
  mopt_library(${target} ${MOPT_INCLUDE_ROOTS}/${name} ${PROJECT_SOURCE_DIR}/${layer}/include
               SOURCES ${sources} HEADERS ${M_HEADERS} DEPS ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY MOPT_MODULES ${target})
endfunction()

# mopt_library(<target> <root> <header base> SOURCES ... HEADERS ... DEPS ...): a static library of
# the sources (an interface library when there are none) whose include root <root> offers the
# HEADERS (files or folders, relative to <header base>; missing ones are skipped, as a library may
# have no headers yet), linking DEPS. The engine's modules and the game's libraries are made so.
function(mopt_library target root base)
  cmake_parse_arguments(L "" "" "SOURCES;HEADERS;DEPS" ${ARGN})
  foreach(header IN LISTS L_HEADERS)
    if(NOT EXISTS ${base}/${header})
      continue()
    endif()
    get_filename_component(parent ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${base}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  if(L_SOURCES)
    add_library(${target} STATIC ${L_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
    mopt_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()
