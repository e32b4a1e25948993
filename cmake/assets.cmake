# Copies data assets into the build and turns SVG sources into PNG sprites.
# Sprites: assets/art/**/NAME.svg -> ${CB_ASSET_OUT}/sprites/**/NAME.png at the
# SVG's own pixel size (128 px per world unit is the art's convention), drawn
# full-colour into ${CB_ART_FULL_OUT} first and then shrunk to a palette (a
# third of the bytes to download; tests compare the two pixel by pixel).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PNGQUANT pngquant REQUIRED)
set(CB_ART_FULL_OUT ${CMAKE_BINARY_DIR}/art-full)

file(GLOB_RECURSE CB_SVG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(CB_PNG_OUTPUTS)
foreach(svg ${CB_SVG_SOURCES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" relpng ${rel})
  set(png ${CB_ASSET_OUT}/sprites/${relpng})
  set(full ${CB_ART_FULL_OUT}/${relpng})
  get_filename_component(pngdir ${png} DIRECTORY)
  get_filename_component(fulldir ${full} DIRECTORY)
  add_custom_command(OUTPUT ${png} ${full}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pngdir} ${fulldir}
    COMMAND ${RSVG_CONVERT} -o ${full} ${svg}
    COMMAND ${CMAKE_COMMAND} -DPNGQUANT=${PNGQUANT} -DIN=${full} -DOUT=${png}
            -P ${CMAKE_SOURCE_DIR}/cmake/shrink-png.cmake
    DEPENDS ${svg} ${CMAKE_SOURCE_DIR}/cmake/shrink-png.cmake VERBATIM)
  list(APPEND CB_PNG_OUTPUTS ${png})
endforeach()

set(CB_DATA_STAMPS)
foreach(dir scenes prefabs sounds)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${dir}/*)
  list(FILTER files EXCLUDE REGEX ".*/tools/.*")
  foreach(f ${files})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
    set(out ${CB_ASSET_OUT}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
      DEPENDS ${f} VERBATIM)
    list(APPEND CB_DATA_STAMPS ${out})
  endforeach()
endforeach()

# The privacy page the settings open: one file for the desktop build (in its
# assets) and the browser build (beside its page, copied from web/).
set(CB_PRIVACY_OUT ${CB_ASSET_OUT}/pages/privacy.html)
add_custom_command(OUTPUT ${CB_PRIVACY_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/privacy.html ${CB_PRIVACY_OUT}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/privacy.html VERBATIM)
list(APPEND CB_DATA_STAMPS ${CB_PRIVACY_OUT})

# The bundled font comes from the system package at build time.
set(CB_FONT_SRC /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf)
set(CB_FONT_OUT ${CB_ASSET_OUT}/fonts/Quicksand-Bold.ttf)
add_custom_command(OUTPUT ${CB_FONT_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CB_FONT_SRC} ${CB_FONT_OUT}
  DEPENDS ${CB_FONT_SRC} VERBATIM)

add_custom_target(cb_assets ALL DEPENDS ${CB_PNG_OUTPUTS} ${CB_DATA_STAMPS} ${CB_FONT_OUT})
