# The desktop install: the game, its built content, the desktop entry and the icon land where
# the desktop's conventions want them, and the installed game reads the installed content.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${err}")
endif()
foreach(path bin/tilegame share/applications/tilegame.desktop share/icons/hicolor/256x256/apps/tilegame.png
             share/tilegame/content/Resources/Bytes/PublicTableData.bytes)
  if(NOT EXISTS "${WORK}/prefix/${path}")
    message(FATAL_ERROR "the install has no ${path}")
  endif()
endforeach()
file(READ "${WORK}/prefix/share/applications/tilegame.desktop" entry)
foreach(line "Type=Application" "Exec=tilegame" "Icon=tilegame")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}:\n${entry}")
  endif()
endforeach()

function(run_installed out)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TILEGAME_CONTENT_DIR
                          "${WORK}/prefix/bin/tilegame" --headless --frames 20 --data "${WORK}/data"
                  RESULT_VARIABLE rc ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed game failed (${rc}):\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

run_installed(log)
string(FIND "${log}" "tables and configs loaded" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not load its tables:\n${log}")
endif()
# Without the installed tables it has none: it read the installed content, not the build's.
file(REMOVE "${WORK}/prefix/share/tilegame/content/Resources/Bytes/PublicTableData.bytes")
run_installed(log)
string(FIND "${log}" "PublicTableData" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not miss the removed table file:\n${log}")
endif()
file(REMOVE_RECURSE "${WORK}")
