# One static library per source folder, named after its path: src/world -> qv_world,
# src/platform/canvas -> qv_platform_canvas. Sources are picked up by glob so that adding
# a file needs no edit here.
#
# Each library sees its own headers and those of the libraries it declares, nothing more:
# its public include root is a folder of its own in the build tree holding one link to its
# source folder (<build>/include/qv_world/world -> src/world), so "world/Dungeon.h" reads the
# same everywhere while a layer that reaches for a header it did not declare fails to build.
#
# Headers in the folder's internal/ are the library's own (src/platform/canvas/internal/
# CanvasImpl.h): a library that has them gets a public root that links its other headers one
# by one and leaves internal/ out, and a private root, linked to the whole folder, that only
# the library itself and its test program see. Moving a header into internal/ is all it
# takes; cmake/LayerChecks.cmake checks that none shows through any library's public root.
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
  set_property(GLOBAL APPEND PROPERTY QV_LIBRARIES ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  set(public ${root}/${folder})
  get_filename_component(parent ${public} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  # Whatever stands at the public root is links only (to the folder, or to its headers):
  # removing them never touches the sources.
  if(IS_SYMLINK ${public})
    file(REMOVE ${public})
  elseif(IS_DIRECTORY ${public})
    file(GLOB stale LIST_DIRECTORIES true ${public}/*)
    foreach(link ${stale})
      if(IS_SYMLINK ${link})
        file(REMOVE ${link})
      endif()
    endforeach()
    file(GLOB left LIST_DIRECTORIES true ${public}/*)
    if(NOT left)
      file(REMOVE_RECURSE ${public})
    endif()
  endif()
  file(GLOB internal CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.h)
  if(internal)
    file(MAKE_DIRECTORY ${public})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header ${headers})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${public}/${header} SYMBOLIC)
    endforeach()
    set(private ${PROJECT_BINARY_DIR}/include-internal/${name})
    get_filename_component(privateParent ${private}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${privateParent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${private}/${folder} SYMBOLIC)
    target_include_directories(${name} PRIVATE ${private})
    set_target_properties(${name} PROPERTIES QV_INTERNAL_ROOT ${private})
    set_property(GLOBAL APPEND PROPERTY QV_INTERNAL_HEADERS ${internal})
  else()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${public} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_BACKEND)
    target_link_libraries(${name} PRIVATE ${ARG_BACKEND})
    set_target_properties(${name} PROPERTIES QV_BACKEND "${ARG_BACKEND}")
  endif()
endfunction()
