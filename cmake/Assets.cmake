# Copies the shipped content and the fonts from Debian's font packages
# into the build's asset folder. Fonts are never committed.
file(GLOB_RECURSE ZORVIC_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(ZORVIC_FONT_SOURCES
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf
  /usr/share/fonts-font-awesome/css/font-awesome.css)
set(ZORVIC_ASSET_OUTPUTS)
foreach(src ${ZORVIC_ASSET_FILES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${src})
  set(dst ${ZORVIC_ASSET_DIR}/${rel})
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst} DEPENDS ${src})
  list(APPEND ZORVIC_ASSET_OUTPUTS ${dst})
endforeach()
foreach(src ${ZORVIC_FONT_SOURCES})
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "Font ${src} is missing: run scripts/setup")
  endif()
  get_filename_component(name ${src} NAME)
  set(dst ${ZORVIC_ASSET_DIR}/fonts/${name})
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst} DEPENDS ${src})
  list(APPEND ZORVIC_ASSET_OUTPUTS ${dst})
endforeach()
add_custom_target(zorvic_assets ALL DEPENDS ${ZORVIC_ASSET_OUTPUTS})
