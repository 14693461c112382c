file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")

# zq_precompile(NAME HEADER...): system headers compiled once for many targets. The compiled header
# differs from build to build, so ccache is given a stable description to hash in its place.
function(zq_precompile name)
  add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
  file(CONFIGURE OUTPUT CMakeFiles/${name}.dir/cmake_pch.hxx.gch.sum
       CONTENT "${CMAKE_CXX_COMPILER_VERSION} ${ARGN}")
endfunction()

zq_precompile(zq_precompiled
  <algorithm> <array> <cmath> <cstring> <deque> <filesystem> <functional> <map> <memory>
  <optional> <span> <string> <unordered_map> <variant> <vector>)

# zq_sources(OUT FOLDER [EXCEPT SUBFOLDER...]): the .cpp files below a folder.
function(zq_sources out folder)
  cmake_parse_arguments(ARG "" "" EXCEPT ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(left_out IN LISTS ARG_EXCEPT)
    list(FILTER sources EXCLUDE REGEX "/${folder}/${left_out}(/|$)")
  endforeach()
  set(${out} ${sources} ${PROJECT_BINARY_DIR}/empty.cpp PARENT_SCOPE)
endfunction()

# zq_library(NAME FOLDER [EXCEPT SUBFOLDER...]): one static library for a folder.
function(zq_library name folder)
  zq_sources(sources ${folder} ${ARGN})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_precompile_headers(${name} REUSE_FROM zq_precompiled)
endfunction()
