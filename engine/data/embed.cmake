# Embeds the data tables of engine/data into a target as generated C++
# sources. tp_embed_file(TARGET SYMBOL FILE) makes tp::embedded::SYMBOL and
# tp::embedded::SYMBOL_size available to the target's code.
add_executable(tp_embed ${CMAKE_CURRENT_LIST_DIR}/embed.cpp)

function(tp_embed_file target symbol file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  add_custom_command(
    OUTPUT ${out}
    COMMAND tp_embed ${file} ${symbol} ${out}
    DEPENDS tp_embed ${file}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

set(TP_DATA_DIR ${CMAKE_CURRENT_LIST_DIR})
tp_embed_file(engine places_csv ${TP_DATA_DIR}/places.csv)
tp_embed_file(engine player_first_names_csv ${TP_DATA_DIR}/player_first_names.csv)
tp_embed_file(engine coach_first_names_csv ${TP_DATA_DIR}/coach_first_names.csv)
tp_embed_file(engine surnames_csv ${TP_DATA_DIR}/surnames.csv)
tp_embed_file(engine initial_rosters_bin ${TP_DATA_DIR}/initial_rosters.bin)
