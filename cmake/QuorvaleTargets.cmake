# One static library per source folder, named after its path: src/world -> qv_world,
# src/platform/canvas -> qv_platform_canvas. Sources are picked up by glob so that adding
# a file needs no edit here.
#
# Each library sees its own headers and those of the libraries it declares, nothing more:
# its public include root is a folder of its own in the build tree holding one link to its
# source folder (<build>/include/qv_world/world -> src/world), so "world/Dungeon.h" reads the
# same everywhere while a layer that reaches for a header it did not declare fails to build.
#
#   qv_library(qv_art DEPS qv_world qv_platform_canvas)
#   qv_library(qv_platform_audio DEPS Threads::Threads BACKEND PkgConfig::SDL2)
#
# DEPS are public (their headers are part of this library's). BACKEND libraries are linked
# but their headers stay inside the library (and its own test program).
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;BACKEND" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_BACKEND)
    target_link_libraries(${name} PRIVATE ${ARG_BACKEND})
    set_target_properties(${name} PROPERTIES QV_BACKEND "${ARG_BACKEND}")
  endif()
endfunction()
