# The Windows program: a GUI executable, so that starting it opens no console window,
# with the icon and the version information as resources. Included at the end of the
# top-level CMakeLists.txt, when the icons are known.
if(NOT WIN32)
  return()
endif()

target_link_options(sprite-editor PRIVATE -mwindows)

# One .ico holds the icon in every drawn size; Windows picks the one it needs.
find_program(SPRITE_ICOTOOL icotool REQUIRED)
set(SPRITE_ICON_FILE ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.ico)
add_custom_command(
  OUTPUT ${SPRITE_ICON_FILE}
  COMMAND ${SPRITE_ICOTOOL} -c -o ${SPRITE_ICON_FILE} ${sprite_icon_files}
  DEPENDS ${sprite_icon_files}
  COMMENT "Packing the Windows icon"
  VERBATIM)
configure_file(packaging/windows/sprite-editor.rc.in ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.rc @ONLY)
target_sources(sprite-editor PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.rc PROPERTIES OBJECT_DEPENDS ${SPRITE_ICON_FILE})
