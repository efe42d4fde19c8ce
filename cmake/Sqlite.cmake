# SQLite for the class book, as the target fitmark_sqlite; without it the build has no class book.
#
# On Linux it is the system's library (Debian's libsqlite3-dev, found with pkg-config). Windows has none:
# FITMARK_SQLITE_AMALGAMATION names a folder with SQLite's amalgamation (sqlite3.c and sqlite3.h), which
# scripts/sqlite-amalgamation.sh makes from Debian's source package of the host's version, and the build compiles
# it as a static library with its own compiler. Included from the top folder: the C language is enabled there.
set(FITMARK_SQLITE_AMALGAMATION "" CACHE PATH "A folder with SQLite's sqlite3.c and sqlite3.h, compiled in")

if(FITMARK_SQLITE_AMALGAMATION)
    enable_language(C)
    add_library(fitmark_sqlite STATIC ${FITMARK_SQLITE_AMALGAMATION}/sqlite3.c)
    target_include_directories(fitmark_sqlite SYSTEM PUBLIC ${FITMARK_SQLITE_AMALGAMATION})
    # SQLite's own code is compiled as its makers ship it, without the project's warnings (they are for our code),
    # and without loading extensions, which the class book never does.
    set_target_properties(fitmark_sqlite PROPERTIES COMPILE_OPTIONS -w)
    target_compile_definitions(fitmark_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION)
elseif(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
    add_library(fitmark_sqlite INTERFACE)
    target_link_libraries(fitmark_sqlite INTERFACE PkgConfig::SQLITE3)
else()
    message(WARNING "No SQLite for Windows (FITMARK_SQLITE_AMALGAMATION, made by scripts/sqlite-amalgamation.sh): "
                    "the class book and `fitmark-batch book` are left out.")
endif()
