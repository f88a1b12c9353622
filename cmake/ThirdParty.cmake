# Third-party libraries built from Debian's source packages (unpacked by scripts/setup-deps into
# MOPT_THIRD_PARTY_DIR). Their sources are copied into the build tree and our patches are applied
# there, so the unpacked packages stay pristine and the repository holds only the patches.

set(_tp_patches ${PROJECT_SOURCE_DIR}/third_party/patches)
set(_tp_build ${CMAKE_BINARY_DIR}/third_party)

find_program(PATCH_EXECUTABLE patch REQUIRED)

# Copies <src>/<subdirs...> into <dst> and applies <patch> once (a stamp records the patch's hash).
function(_tp_prepare src dst patch)
  file(SHA256 ${patch} hash)
  if(EXISTS ${dst}/.stamp)
    file(READ ${dst}/.stamp old)
    if(old STREQUAL hash)
      return()
    endif()
  endif()
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "Third-party source ${src} is missing: run scripts/setup-deps first")
  endif()
  file(REMOVE_RECURSE ${dst})
  file(MAKE_DIRECTORY ${dst})
  foreach(sub IN LISTS ARGN)
    file(COPY ${src}/${sub} DESTINATION ${dst})
  endforeach()
  execute_process(COMMAND ${PATCH_EXECUTABLE} -s -p1 -i ${patch}
                  WORKING_DIRECTORY ${dst} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Applying ${patch} to ${dst} failed")
  endif()
  file(WRITE ${dst}/.stamp ${hash})
endfunction()

# --- Lua 5.1.5: compiled as C++ (errors unwind as exceptions) with float numbers.
_tp_prepare(${MOPT_THIRD_PARTY_DIR}/lua5.1-5.1.5 ${_tp_build}/lua ${_tp_patches}/lua5.1-float.patch src)
# Debian's luaconf.h includes a generated header naming the multiarch triplet. Written only when
# its text changes: a new timestamp would rebuild Lua and everything after it at every configure.
file(CONFIGURE OUTPUT ${_tp_build}/lua/src/lua5.1-deb-multiarch.h
     CONTENT "#define DEB_HOST_MULTIARCH \"${CMAKE_LIBRARY_ARCHITECTURE}\"\n" @ONLY)
file(GLOB _lua_sources ${_tp_build}/lua/src/*.c)
list(FILTER _lua_sources EXCLUDE REGEX "/(lua|luac|print)\\.c$")
set_source_files_properties(${_lua_sources} PROPERTIES LANGUAGE CXX)
add_library(lua51 STATIC ${_lua_sources})
target_include_directories(lua51 SYSTEM PUBLIC ${_tp_build}/lua/src)
target_compile_definitions(lua51 PRIVATE LUA_USE_POSIX)
target_compile_options(lua51 PRIVATE -w)

# A luac built the same way, so tests can make precompiled chunks with 4-byte numbers.
add_executable(luac51 ${_tp_build}/lua/src/luac.c ${_tp_build}/lua/src/print.c)
set_source_files_properties(${_tp_build}/lua/src/luac.c ${_tp_build}/lua/src/print.c PROPERTIES LANGUAGE CXX)
target_compile_options(luac51 PRIVATE -w)
target_link_libraries(luac51 PRIVATE lua51 m)
if(MOPT_SANITIZE)
  # Lua converts every number key to int before it compares it back (ltable.c): out-of-range
  # keys take that conversion by design, so the interpreter is built without this one check.
  target_compile_options(lua51 PRIVATE -fno-sanitize=float-cast-overflow)
  target_compile_options(luac51 PRIVATE -fno-sanitize=float-cast-overflow)
endif()

# --- Box2D 2.4.1 with our tuning constants; only the patched headers are ever seen.
_tp_prepare(${MOPT_THIRD_PARTY_DIR}/box2d-2.4.1 ${_tp_build}/box2d ${_tp_patches}/box2d-tuning.patch include src)
file(GLOB_RECURSE _box2d_sources ${_tp_build}/box2d/src/*.cpp)
add_library(box2d STATIC ${_box2d_sources})
target_include_directories(box2d SYSTEM PUBLIC ${_tp_build}/box2d/include)
target_include_directories(box2d PRIVATE ${_tp_build}/box2d/src)
target_compile_options(box2d PRIVATE -w)
if(MOPT_SANITIZE OR MOPT_FUZZ)
  # b2Joint::Destroy reads the joint's type after running its destructor; the library's own
  # quirk, not ours, so its dynamic-type check is off for Box2D alone.
  target_compile_options(box2d PRIVATE -fno-sanitize=vptr)
endif()

# --- The 7z C decoder from 7-Zip's C folder (extract only, with PPMd).
# The folder's own name is matched as it is: "[", "]", "*" and "?" in it are bracketed for the glob.
string(REGEX REPLACE "([][*?])" "[\\1]" _7zip_parent "${MOPT_THIRD_PARTY_DIR}")
file(GLOB _7zip_dirs "${_7zip_parent}/7zip-*")
list(FILTER _7zip_dirs EXCLUDE REGEX "\\.(xz|gz|dsc)$")
list(GET _7zip_dirs 0 _7zip_dir)
if(NOT EXISTS ${_7zip_dir}/C/7zArcIn.c)
  message(FATAL_ERROR "7-Zip sources not found under ${MOPT_THIRD_PARTY_DIR}: run scripts/setup-deps first")
endif()
set(_7z_names 7zAlloc 7zArcIn 7zBuf 7zBuf2 7zCrc 7zCrcOpt 7zDec 7zStream Bcj2 Bra Bra86 BraIA64
    CpuArch Delta Lzma2Dec LzmaDec Ppmd7 Ppmd7Dec)
list(TRANSFORM _7z_names PREPEND ${_7zip_dir}/C/)
list(TRANSFORM _7z_names APPEND .c)
add_library(lzma7z STATIC ${_7z_names})
target_include_directories(lzma7z SYSTEM PUBLIC ${_7zip_dir}/C)
target_compile_definitions(lzma7z PUBLIC Z7_PPMD_SUPPORT Z7_EXTRACT_ONLY)
target_compile_options(lzma7z PRIVATE -w)
if(MOPT_SANITIZE OR MOPT_FUZZ)
  # The decoder reads little-endian words through unaligned pointers on purpose (x86 allows it).
  target_compile_options(lzma7z PRIVATE -fno-sanitize=alignment)
endif()
