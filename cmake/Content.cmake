# The build's content folder: content/Resources copied, the generated images and sounds written
# next to them, and the system's DejaVu Sans copied in. Nothing generated is committed.
# The app, the tests and the benchmarks depend on the target and learn the folder from the
# compile definition TILEGAME_CONTENT_DIR.
set(TILEGAME_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
find_file(TILEGAME_DEJAVU_SANS DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
# The fallback fonts for the scripts DejaVu Sans lacks, cut to the tables' characters.
find_file(TILEGAME_NOTO_CJK NotoSansCJK-Regular.ttc PATHS /usr/share/fonts/opentype/noto REQUIRED NO_DEFAULT_PATH)
find_file(TILEGAME_NOTO_THAI NotoSansThai-Regular.ttf PATHS /usr/share/fonts/truetype/noto REQUIRED NO_DEFAULT_PATH)
find_program(TILEGAME_PYFTSUBSET pyftsubset REQUIRED)
file(GLOB_RECURSE tilegame_content_tables CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/tables/*.tsv")
file(GLOB_RECURSE tilegame_content_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/Resources/*")
set(tilegame_content_stamp "${TILEGAME_CONTENT_DIR}/.built")
add_custom_command(OUTPUT "${tilegame_content_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${TILEGAME_CONTENT_DIR}/Resources"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${PROJECT_SOURCE_DIR}/content/Resources" "${TILEGAME_CONTENT_DIR}/Resources"
  COMMAND "${CMAKE_COMMAND}" -E copy "${TILEGAME_DEJAVU_SANS}" "${TILEGAME_CONTENT_DIR}/Resources/Fonts/DejaVuSans.ttf"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/content/tools/make_assets.py" "${TILEGAME_CONTENT_DIR}/Resources"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/content/tools/make_sounds.py" "${TILEGAME_CONTENT_DIR}/Resources"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/content/tools/make_fonts.py" "${TILEGAME_CONTENT_DIR}/Resources"
          "${PROJECT_SOURCE_DIR}/content/tables" "${TILEGAME_PYFTSUBSET}" "${TILEGAME_NOTO_CJK}" "${TILEGAME_NOTO_THAI}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${tilegame_content_stamp}"
  DEPENDS ${tilegame_content_sources} "${PROJECT_SOURCE_DIR}/content/tools/make_assets.py"
          "${PROJECT_SOURCE_DIR}/content/tools/make_sounds.py" "${PROJECT_SOURCE_DIR}/content/tools/make_fonts.py"
          ${tilegame_content_tables}
          "${PROJECT_SOURCE_DIR}/content/tables/client/sprite.tsv"
  COMMENT "Building the content folder"
  VERBATIM)
add_custom_target(content ALL DEPENDS "${tilegame_content_stamp}")

function(tilegame_uses_content target)
  add_dependencies(${target} content)
  target_compile_definitions(${target} PRIVATE "TILEGAME_CONTENT_DIR=\"${TILEGAME_CONTENT_DIR}\"")
endfunction()
