# The data build: packs the table sources (tab-separated, one file per table) and the JSON
# configs of content/ into the files the game reads, in the build's resource folder. Nothing
# generated goes back into the source tree.
if(NOT DEFINED TILEGAME_RESOURCE_DIR)
  set(TILEGAME_RESOURCE_DIR "${CMAKE_BINARY_DIR}/data/Resources")
endif()
set(tilegame_bytes_dir "${TILEGAME_RESOURCE_DIR}/Bytes")
set(tilegame_content_files "")

# One packed file from every source of a content folder; nothing when the folder is empty.
function(tilegame_pack tool out folder pattern)
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/${folder}/${pattern}")
  if(NOT sources)
    return()
  endif()
  list(SORT sources)
  set(target "${tilegame_bytes_dir}/${out}")
  add_custom_command(OUTPUT "${target}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${tilegame_bytes_dir}"
    COMMAND $<TARGET_FILE:${tool}> pack "${target}" ${sources}
    DEPENDS ${tool} ${sources}
    COMMENT "Packing content/${folder} into ${out}"
    VERBATIM)
  set(tilegame_content_files ${tilegame_content_files} "${target}" PARENT_SCOPE)
endfunction()

tilegame_pack(tablepack PublicTableData.bytes tables/public "*.tsv")
tilegame_pack(tablepack ClientTableData.bytes tables/client "*.tsv")
tilegame_pack(tablepack LanguageTableData.bytes tables/language "*.tsv")
tilegame_pack(tablepack ShellAllTableData.bytes tables/shell "*.tsv")
tilegame_pack(configpack AllConfigData.bytes configs "*.json")
tilegame_pack(configpack ShellAllConfigData.bytes configs/shell "*.json")

add_custom_target(content_data ALL DEPENDS ${tilegame_content_files})

# The game tests read the shipped files.
if(TARGET game_tests)
  add_dependencies(game_tests content_data)
  target_compile_definitions(game_tests PRIVATE "TILEGAME_RESOURCE_DIR=\"${TILEGAME_RESOURCE_DIR}\"")
endif()
