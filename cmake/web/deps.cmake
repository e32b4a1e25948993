# The browser build's libraries: static archives that scripts/web-deps built
# with Emscripten into CB_WEB_DEPS (include/, lib/). They take the names the
# desktop build's packages give them, so the targets link the same way.
set(CB_WEB_DEPS "" CACHE PATH "Folder printed by scripts/web-deps")
if(NOT EXISTS "${CB_WEB_DEPS}/.complete")
  message(FATAL_ERROR "CB_WEB_DEPS must name the folder scripts/web-deps printed (got \"${CB_WEB_DEPS}\")")
endif()

function(cb_web_lib name)
  cmake_parse_arguments(L "" "" "LIBS;INCLUDES;DEPS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(l ${L_LIBS})
    if(NOT EXISTS "${CB_WEB_DEPS}/lib/lib${l}.a")
      message(FATAL_ERROR "${CB_WEB_DEPS}/lib/lib${l}.a is missing: run scripts/web-deps again")
    endif()
    list(APPEND files "${CB_WEB_DEPS}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files};${L_DEPS}")
endfunction()

set(inc "${CB_WEB_DEPS}/include")
cb_web_lib(SDL2::SDL2 LIBS SDL2 INCLUDES "${inc}/SDL2;${inc}")
cb_web_lib(PkgConfig::SDL2_IMAGE LIBS SDL2_image INCLUDES "${inc}/SDL2" DEPS SDL2::SDL2)
cb_web_lib(PkgConfig::SDL2_MIXER LIBS SDL2_mixer INCLUDES "${inc}/SDL2" DEPS SDL2::SDL2)
cb_web_lib(Freetype::Freetype LIBS freetype INCLUDES "${inc}/freetype2")
cb_web_lib(PkgConfig::SDL2_TTF LIBS SDL2_ttf INCLUDES "${inc}/SDL2" DEPS "SDL2::SDL2;Freetype::Freetype")
cb_web_lib(box2d::box2d LIBS box2d INCLUDES "${inc}")
cb_web_lib(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${inc}")

# nlohmann-json is headers only. Copied on their own: /usr/include itself must
# never be on the browser build's path (its C library headers are the host's).
set(json_src /usr/include/nlohmann)
if(NOT EXISTS "${json_src}/json.hpp")
  message(FATAL_ERROR "nlohmann-json3-dev is not installed (${json_src}/json.hpp)")
endif()
file(COPY "${json_src}" DESTINATION "${CMAKE_BINARY_DIR}/web-include")
cb_web_lib(nlohmann_json::nlohmann_json INCLUDES "${CMAKE_BINARY_DIR}/web-include")

# One thread: the page runs the game on the browser's own.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_compile_definitions(CB_NO_THREADS)

# The C++ library here has C++20 coroutines only under std::experimental.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/compat")

# A broken file is reported, not fatal: the loaders catch what they throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
