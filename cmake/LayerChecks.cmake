# SDL, Cairo and Pango are private to src/platform: every library above it is compiled once
# with cmake/NoBackendHeaders.cpp, which fails when one of their headers can be included.
foreach(lib qv_world qv_art qv_audio qv_scene qv_scene_hud qv_scene_input qv_app qv_ui_kit qv_ui_card qv_ui_title
            qv_ui_screens qv_ui_shell)
  if(TARGET ${lib})
    add_library(${lib}_layer_check OBJECT ${PROJECT_SOURCE_DIR}/cmake/NoBackendHeaders.cpp)
    target_link_libraries(${lib}_layer_check PRIVATE ${lib})
  endif()
endforeach()
