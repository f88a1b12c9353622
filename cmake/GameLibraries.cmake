# The game's libraries: one per folder of source/, mopt_game_<name> from source/<dir>/*.cpp and the
# platform backends in source/<dir>/linux/*.cpp (a deeper folder is a library of its own). Headers
# sit beside their sources and are included as <dir>/<Name>.h. As with the engine's modules, each
# library has an include root of its own offering its folder (or only the HEADERS given, relative
# to source/), so that a library sees only the game headers of the libraries it links.
#   DEPS     the libraries it uses (game libraries, engine modules, third-party targets)
#   HEADERS  what it offers, relative to source/ (default: the folder <dir>)
#   SHALLOW  it offers only the headers directly in its folder, whose sub-folders are libraries of
#            their own
# The names are mopt_game_*, so the layer check (cmake/Layers.cmake) refuses cycles among them.

function(mopt_game_library name dir)
  cmake_parse_arguments(G "SHALLOW" "" "DEPS;HEADERS" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/source/${dir})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/linux/*.cpp)
  if(G_SHALLOW)
    file(GLOB G_HEADERS RELATIVE ${PROJECT_SOURCE_DIR}/source CONFIGURE_DEPENDS ${folder}/*.h)
  elseif(NOT G_HEADERS)
    set(G_HEADERS ${dir})
  endif()
  set(target mopt_game_${name})
  mopt_library(${target} ${MOPT_INCLUDE_ROOTS}/game_${name} ${PROJECT_SOURCE_DIR}/source
               SOURCES ${sources} HEADERS ${G_HEADERS} DEPS ${G_DEPS})
endfunction()
