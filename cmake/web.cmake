# The program as a web page (make web): sprite-editor.html, .js and .wasm, built with
# emscripten. The program's loops wait unchanged: ASYNCIFY suspends them at the device's
# waits and gives the page back to the browser.
set(web_device_dir ${PROJECT_SOURCE_DIR}/src/console/web)
set(web_host_dir ${PROJECT_SOURCE_DIR}/src/console/host/web)
add_executable(sprite-editor-web src/web_main.cpp ${web_device_dir}/web_device.cpp)
set_target_properties(sprite-editor-web PROPERTIES OUTPUT_NAME sprite-editor SUFFIX .html)
target_link_libraries(sprite-editor-web PRIVATE sprite_core sprite_web_keys)
set(web_waits "'sprite_web_wait','sprite_web_sleep','sprite_web_mount_files','sprite_web_next_start'")
target_link_options(sprite-editor-web PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=[${web_waits}]"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMINIFY_HTML=0
  -lidbfs.js
  "SHELL:--js-library ${web_device_dir}/device_library.js"
  "SHELL:--js-library ${web_host_dir}/files_library.js"
  "SHELL:--shell-file ${CMAKE_BINARY_DIR}/page.html")
set_property(TARGET sprite-editor-web APPEND PROPERTY LINK_DEPENDS
  ${web_device_dir}/device_library.js ${web_host_dir}/files_library.js ${CMAKE_BINARY_DIR}/page.html)

# The page links the source archive that it is built from.
set(SOURCE_ARCHIVE sprite-editor-${PROJECT_VERSION}-source.tar.gz)
configure_file(${PROJECT_SOURCE_DIR}/web/page.html ${CMAKE_BINARY_DIR}/page.html @ONLY)
