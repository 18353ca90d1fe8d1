# Writes a C++ source holding the built-in universe's texts as byte arrays.
# Run as: cmake -DIN_DIR=<dir> -DOUT=<file.cpp> -P embed_universe.cmake
set(parts
    "builtin_universe_json:universe.json"
    "builtin_conferences_csv:conferences.csv"
    "builtin_programs_csv:programs.csv"
    "real_world_universe_json:real_world.json")
set(body "// Generated from engine/data/universe at build time; do not edit.\n")
string(APPEND body "#include \"engine/universe/builtin_universe.hpp\"\n\nnamespace tp {\n\nnamespace {\n")
set(functions "")
foreach(part IN LISTS parts)
  string(REPLACE ":" ";" pair "${part}")
  list(GET pair 0 fn)
  list(GET pair 1 file)
  file(READ "${IN_DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char k_${fn}[] = {${bytes}};\n")
  string(APPEND functions "std::string_view ${fn}() {\n    return {reinterpret_cast<const char*>(k_${fn}), ${size}};\n}\n\n")
endforeach()
string(APPEND body "}  // namespace\n\n${functions}}  // namespace tp\n")
file(WRITE "${OUT}" "${body}")
