# The data build: packs the table sources (tab-separated, one file per table, no header row) and
# the JSON configs of content/ into the files the game reads, in the Bytes folder of the build's
# content folder (cmake/Content.cmake). The packing runs after the content folder is copied,
# since that copy starts from an empty Resources folder. Nothing generated is committed.
set(tilegame_bytes_dir "${TILEGAME_CONTENT_DIR}/Resources/Bytes")
set(tilegame_packed_files "")

# One packed file from the sources of content folders; a "--prefix P" argument names the
# configs of the files after it "P" + stem. Nothing when no source exists.
function(tilegame_pack tool out)
  set(inputs "")
  set(sources "")
  foreach(arg ${ARGN})
    if(arg STREQUAL "--prefix" OR arg MATCHES "^Configs/")
      list(APPEND inputs "${arg}")
    else()
      file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/${arg}")
      list(SORT found)
      list(APPEND inputs ${found})
      list(APPEND sources ${found})
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target "${tilegame_bytes_dir}/${out}")
  add_custom_command(OUTPUT "${target}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${tilegame_bytes_dir}"
    COMMAND $<TARGET_FILE:${tool}> pack "${target}" ${inputs}
    DEPENDS ${tool} ${sources} "${TILEGAME_CONTENT_DIR}/.built"
    COMMENT "Packing ${out}"
    VERBATIM)
  set(tilegame_packed_files ${tilegame_packed_files} "${target}" PARENT_SCOPE)
endfunction()

tilegame_pack(tablepack PublicTableData.bytes "tables/public/*.tsv")
tilegame_pack(tablepack ClientTableData.bytes "tables/client/*.tsv")
tilegame_pack(tablepack LanguageTableData.bytes "tables/language/*.tsv")
tilegame_pack(tablepack ShellAllTableData.bytes "tables/shell/*.tsv")
tilegame_pack(configpack AllConfigData.bytes "configs/*.json" --prefix Configs/Scenes/ "configs/scenes/*.json")
tilegame_pack(configpack ShellAllConfigData.bytes "configs/shell/*.json")

# The level files: every level is proved winnable by the solver (levelpack check), then the
# catalogue and the layouts are enciphered under their hashed names into Configs/tiles/.
set(tilegame_tiles_dir "${TILEGAME_CONTENT_DIR}/Resources/Configs/tiles")
set(tilegame_levels_dir "${PROJECT_SOURCE_DIR}/content/levels")
file(GLOB tilegame_level_sources CONFIGURE_DEPENDS "${tilegame_levels_dir}/*.json" "${tilegame_levels_dir}/layouts/*.json")
set(tilegame_levels_stamp "${tilegame_tiles_dir}/.packed")
add_custom_command(OUTPUT "${tilegame_levels_stamp}"
  COMMAND $<TARGET_FILE:levelpack> check "${tilegame_levels_dir}/catalogue.json" "${tilegame_levels_dir}/layouts"
          --tables "${tilegame_bytes_dir}/PublicTableData.bytes"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${tilegame_tiles_dir}"
  COMMAND $<TARGET_FILE:levelpack> pack "${tilegame_tiles_dir}" "${tilegame_levels_dir}/catalogue.json" "${tilegame_levels_dir}/layouts"
  COMMAND "${CMAKE_COMMAND}" -E touch "${tilegame_levels_stamp}"
  DEPENDS levelpack ${tilegame_level_sources} "${tilegame_bytes_dir}/PublicTableData.bytes" "${TILEGAME_CONTENT_DIR}/.built"
  COMMENT "Checking and packing the levels"
  VERBATIM)
list(APPEND tilegame_packed_files "${tilegame_levels_stamp}")

# The tile-face bundle "tex": one texture per row of the face table, drawn from Symbola's Mahjong
# Tiles block (Debian's fonts-symbola) and enciphered like the level files.
find_file(TILEGAME_SYMBOLA Symbola_hint.ttf PATHS /usr/share/fonts/truetype/ancient-scripts REQUIRED NO_DEFAULT_PATH)
set(tilegame_faces_bundle "${TILEGAME_CONTENT_DIR}/Resources/ModelAssets/object/assets_resources_models_object_tex.bytes")
add_custom_command(OUTPUT "${tilegame_faces_bundle}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TILEGAME_CONTENT_DIR}/Resources/ModelAssets/object"
  COMMAND $<TARGET_FILE:facepack> "${tilegame_faces_bundle}" "${TILEGAME_SYMBOLA}" "${PROJECT_SOURCE_DIR}/content/tables/public/Mahjong.tsv"
  DEPENDS facepack "${PROJECT_SOURCE_DIR}/content/tables/public/Mahjong.tsv" "${TILEGAME_CONTENT_DIR}/.built"
  COMMENT "Drawing the tile faces"
  VERBATIM)
list(APPEND tilegame_packed_files "${tilegame_faces_bundle}")

add_custom_target(content_data ALL DEPENDS ${tilegame_packed_files})
add_dependencies(content_data content)

# Whatever runs on the content folder runs on the packed files too.
foreach(user tilegame game_tests TableStoreBench StartUpBench)
  if(TARGET ${user})
    add_dependencies(${user} content_data)
  endif()
endforeach()
