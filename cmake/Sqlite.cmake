# zorvic_add_sqlite(TARGET FOLDER): a static SQLite built from FOLDER, which
# holds the amalgamation (sqlite3.c, sqlite3.h) and the recovery extension
# (sqlite3recover.c/.h, dbdata.c), as scripts/sqlite-source prints it. The
# recovery extension reads damaged pages through the sqlite_dbpage table,
# which Debian's shared libsqlite3 is built without. The native engine and
# the web build (emscripten) compile the same folder through this function.
function(zorvic_add_sqlite target folder)
  foreach(file sqlite3.c sqlite3.h sqlite3recover.c sqlite3recover.h dbdata.c)
    if(NOT EXISTS ${folder}/${file})
      message(FATAL_ERROR "${folder}/${file} is missing: scripts/sqlite-source makes it")
    endif()
  endforeach()
  add_library(${target} STATIC ${folder}/sqlite3.c ${folder}/sqlite3recover.c ${folder}/dbdata.c)
  # Our own folder first, so this copy's header is the one included.
  target_include_directories(${target} BEFORE PUBLIC ${folder})
  target_compile_definitions(${target} PUBLIC SQLITE_ENABLE_DBPAGE_VTAB
                             PRIVATE SQLITE_CORE SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
  if(EMSCRIPTEN)
    target_compile_definitions(${target} PRIVATE SQLITE_OMIT_WAL)
  else()
    target_link_libraries(${target} PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
  endif()
  # Upstream code: its warnings are not ours to fix.
  set_source_files_properties(${folder}/sqlite3.c ${folder}/sqlite3recover.c ${folder}/dbdata.c
                              TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-w")
  set_target_properties(${target} PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
endfunction()

# The folder of the installed libsqlite3's version, from Debian's source
# package (generated once and cached outside the repository).
function(zorvic_sqlite_source out_var)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/sqlite-source
                  OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "scripts/sqlite-source failed (run scripts/setup)")
  endif()
  set(${out_var} ${folder} PARENT_SCOPE)
endfunction()
