# Compiles the save migrations into the program: reads app/migrations/NNN_*.sql
# in order and writes a .cpp holding each script's number, name and text.
# Run as a script: cmake -DMIGRATIONS_DIR=<dir> -DOUTPUT=<file.cpp> -P embed_migrations.cmake
# The numbering is the file format of every save, so a gap or a duplicate
# number stops the build instead of shipping a program that skips a step.

file(GLOB scripts LIST_DIRECTORIES false "${MIGRATIONS_DIR}/*.sql")
list(SORT scripts)

set(delimiter "tpsql")
set(entries "")
set(expected 1)
foreach(path IN LISTS scripts)
  get_filename_component(file_name "${path}" NAME)
  if(NOT file_name MATCHES "^([0-9][0-9][0-9])_([a-z0-9_]+)\\.sql$")
    message(FATAL_ERROR "migration file name must read NNN_name.sql: ${file_name}")
  endif()
  math(EXPR number "${CMAKE_MATCH_1} + 0")
  set(name "${CMAKE_MATCH_2}")
  if(NOT number EQUAL expected)
    message(FATAL_ERROR "migration ${file_name}: expected number ${expected}")
  endif()
  file(READ "${path}" sql)
  string(FIND "${sql}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "migration ${file_name} contains the embedding delimiter")
  endif()
  string(APPEND entries "    {${number}, \"${name}\", R\"${delimiter}(${sql})${delimiter}\"},\n")
  math(EXPR expected "${expected} + 1")
endforeach()
math(EXPR count "${expected} - 1")
if(count EQUAL 0)
  message(FATAL_ERROR "no migrations found in ${MIGRATIONS_DIR}")
endif()

set(content "// Generated from app/migrations by embed_migrations.cmake; do not edit.
#include \"store/migrations.hpp\"

namespace tp {
namespace {

const MigrationScript kScripts[${count}] = {
${entries}};

}  // namespace

std::span<const MigrationScript> migration_scripts() { return kScripts; }

}  // namespace tp
")

file(WRITE "${OUTPUT}" "${content}")
