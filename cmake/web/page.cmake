# The browser build's page: build-web/ holds index.html, the program
# (cakebake.js, cakebake.wasm), the asset packs, the service worker and the
# web-app manifest; any static web server can serve that folder.
# The download is what a family waits for on a slow line: the program is
# built for size but for the engine's per-frame paths (objects, tweens,
# drawing, physics, painting), and the linker's last pass shrinks the whole.
foreach(lib cb_engine cb_game cb_app)
  target_compile_options(${lib} PRIVATE -Os)
endforeach()
file(GLOB_RECURSE CB_ENGINE_HOT_SOURCES
  ${CMAKE_SOURCE_DIR}/src/engine/scene/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/tween/*.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/render/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/physics/*.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/paint/*.cpp ${CMAKE_SOURCE_DIR}/src/engine/input/*.cpp)
set_source_files_properties(${CB_ENGINE_HOT_SOURCES} TARGET_DIRECTORY cb_engine PROPERTIES COMPILE_OPTIONS -O3)
target_link_options(cakebake PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
  # SDL's audio calls these from its inline JavaScript, which the linker does
  # not see by itself (a file: their names start with a dollar sign).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/js-library-funcs.json
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -Oz)

set(CB_WEB_OUT ${CMAKE_BINARY_DIR})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${CB_WEB_OUT}/packs/packs.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CB_WEB_OUT}/packs
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/web/pack-assets.py ${CB_ASSET_OUT} ${CB_WEB_OUT}/packs
  DEPENDS cb_assets ${CMAKE_SOURCE_DIR}/cmake/web/pack-assets.py ${CB_PNG_OUTPUTS} ${CB_DATA_STAMPS} ${CB_FONT_OUT}
  VERBATIM)

file(GLOB CB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(REMOVE_ITEM CB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/sw.js)  # stamped with the build's files below
set(CB_PAGE_OUT)
set(CB_PAGE_NAMES)
foreach(f ${CB_PAGE_FILES})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${CB_WEB_OUT}/${n}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${CB_WEB_OUT}/${n}
    DEPENDS ${f} VERBATIM)
  list(APPEND CB_PAGE_OUT ${CB_WEB_OUT}/${n})
  list(APPEND CB_PAGE_NAMES ${n})
endforeach()
add_custom_target(cb_web_page ALL DEPENDS ${CB_WEB_OUT}/packs/packs.json ${CB_PAGE_OUT})
add_dependencies(cakebake cb_web_page)

# The home-screen icons, drawn from the page's SVG icon: 180 px for the
# tablet's home screen (it takes no SVG), the manifest's sizes for the rest.
set(CB_ICONS)
foreach(px 180 192 512)
  add_custom_command(OUTPUT ${CB_WEB_OUT}/icon-${px}.png
    COMMAND ${RSVG_CONVERT} -w ${px} -h ${px} -o ${CB_WEB_OUT}/icon-${px}.png ${CMAKE_SOURCE_DIR}/web/icon.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/web/icon.svg VERBATIM)
  list(APPEND CB_ICONS ${CB_WEB_OUT}/icon-${px}.png)
  list(APPEND CB_PAGE_NAMES icon-${px}.png)
endforeach()
add_custom_target(cb_web_icons ALL DEPENDS ${CB_ICONS})
add_dependencies(cb_web_page cb_web_icons)

# The list of the game's files (all that serve-web serves) and the service
# worker that caches them, made again after every build of the program or
# page: the worker's build id follows the files' contents.
add_custom_target(cb_web_offline ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/web/offline-list.py ${CB_WEB_OUT}
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CB_PAGE_NAMES}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/offline-list.py ${CMAKE_SOURCE_DIR}/web/sw.js
  VERBATIM)
add_dependencies(cb_web_offline cakebake cb_web_page)
