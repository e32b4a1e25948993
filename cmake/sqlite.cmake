# The game's own SQLite, built from Debian's sqlite3 source package
# (scripts/sqlite-source) with the page reader and the recovery extension that
# salvaging a damaged store needs. Where the source cannot be had, the
# system's library is used and a damaged store is salvaged row by row only.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/sqlite-source
                OUTPUT_VARIABLE CB_SQLITE_DIR RESULT_VARIABLE cb_sqlite_rc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(cb_sqlite_rc EQUAL 0 AND EXISTS "${CB_SQLITE_DIR}/sqlite3.c")
  message(STATUS "SQLite with page recovery from ${CB_SQLITE_DIR}")
  add_library(cb_sqlite STATIC ${CB_SQLITE_DIR}/sqlite3.c ${CB_SQLITE_DIR}/sqlite3recover.c
                               ${CB_SQLITE_DIR}/dbdata.c)
  target_include_directories(cb_sqlite SYSTEM PUBLIC ${CB_SQLITE_DIR})
  # The switches Debian's library has that the game or its tests use, and the
  # page reader it lacks; not our code, so not our warnings.
  target_compile_definitions(cb_sqlite PRIVATE SQLITE_CORE SQLITE_ENABLE_DBPAGE_VTAB SQLITE_THREADSAFE=1
                                               SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0
                                               SQLITE_ENABLE_COLUMN_METADATA SQLITE_DEFAULT_FOREIGN_KEYS=0)
  target_compile_definitions(cb_sqlite PUBLIC CB_HAVE_SQLITE_RECOVER=1)
  target_compile_options(cb_sqlite PRIVATE -w -O2 $<$<BOOL:${CB_SANITIZE}>:-fno-sanitize=all>)
  target_link_libraries(cb_sqlite PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
  add_library(SQLite::SQLite3 ALIAS cb_sqlite)
else()
  message(WARNING "SQLite's source package could not be prepared (scripts/sqlite-source): "
                  "using the system library; a damaged store is salvaged row by row only")
  find_package(SQLite3 REQUIRED)
endif()
