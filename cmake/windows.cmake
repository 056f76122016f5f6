# The Windows program: a GUI executable, so that starting it opens no console window,
# with the icon and the version information as resources. Included at the end of the
# top-level CMakeLists.txt, once packaging/ has said where the icons are drawn.
if(NOT WIN32)
  return()
endif()

target_link_options(sprite-editor PRIVATE -mwindows)

set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.rc)
set(SPRITE_RC_ICON "")
if(sprite_icon_files)
  # One .ico holds the icon in every drawn size; Windows picks the one it needs.
  find_program(SPRITE_ICOTOOL icotool REQUIRED)
  set(icon_file ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.ico)
  add_custom_command(
    OUTPUT ${icon_file}
    COMMAND ${SPRITE_ICOTOOL} -c -o ${icon_file} ${sprite_icon_files}
    DEPENDS ${sprite_icon_files}
    COMMENT "Packing the Windows icon"
    VERBATIM)
  add_custom_target(sprite_editor_windows_icon DEPENDS ${icon_file})
  add_dependencies(sprite_editor_windows_icon sprite_editor_package_files)
  add_dependencies(sprite-editor sprite_editor_windows_icon)
  set(SPRITE_RC_ICON "1 ICON \"${icon_file}\"")
  set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS ${icon_file})
endif()
set(SPRITE_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/sprite-editor.manifest)
configure_file(packaging/windows/sprite-editor.manifest ${SPRITE_RC_MANIFEST} @ONLY)
set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS ${SPRITE_RC_MANIFEST})
configure_file(packaging/windows/sprite-editor.rc.in ${rc_file} @ONLY)
target_sources(sprite-editor PRIVATE ${rc_file})

# sprite-editor.com, the console companion that the command prompt starts in place of the
# windowed program, so that it waits for it and sees its output and exit status.
add_executable(sprite-editor-console src/windows/console_companion.cpp)
set_target_properties(sprite-editor-console PROPERTIES OUTPUT_NAME sprite-editor SUFFIX .com)
target_link_options(sprite-editor-console PRIVATE -mconsole)
