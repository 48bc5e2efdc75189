# SDL, Cairo and Pango are private to src/platform: every library above it is compiled once
# with cmake/NoBackendHeaders.cpp, which fails when one of their headers can be included.
foreach(lib qv_world qv_art qv_audio qv_scene qv_scene_hud qv_scene_input qv_app qv_ui_kit qv_ui_card qv_ui_title
            qv_ui_screens qv_ui_shell)
  if(TARGET ${lib})
    add_library(${lib}_layer_check OBJECT ${PROJECT_SOURCE_DIR}/cmake/NoBackendHeaders.cpp)
    target_link_libraries(${lib}_layer_check PRIVATE ${lib})
  endif()
endforeach()

# A library's internal/ headers are its own (see qv_library): every library is compiled once
# more with a file that fails when any library's internal header can be included through the
# include roots it hands on.
get_property(internal_headers GLOBAL PROPERTY QV_INTERNAL_HEADERS)
set(check "// Made by cmake/LayerChecks.cmake: fails where an internal header shows through.\n")
foreach(header ${internal_headers})
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/src ${header})
  string(APPEND check "#if __has_include(\"${path}\")\n"
                      "#error \"${path} is internal to its library but shows through a public include root\"\n"
                      "#endif\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/NoInternalHeaders.cpp CONTENT "${check}")
get_property(libraries GLOBAL PROPERTY QV_LIBRARIES)
foreach(lib ${libraries})
  add_library(${lib}_internal_check OBJECT ${PROJECT_BINARY_DIR}/NoInternalHeaders.cpp)
  target_link_libraries(${lib}_internal_check PRIVATE ${lib})
endforeach()
