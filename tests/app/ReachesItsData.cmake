# The running game on the shipped data: the boot reads the device settings of the save record
# through the scene-service hub and writes the start-up data point from the channel config and
# the channel table; nothing it looks up is missing. (The account stays out of the line: the
# runner is no debug build.)
file(REMOVE_RECURSE "${WORK}")

function(run_game out)
  execute_process(COMMAND "${RUNNER}" --headless --frames 40 --data "${WORK}/data"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "runner failed: ${rc}\n${err}")
  endif()
  foreach(bad "not found" "找不到" "未找到" "E/[ClientLog]" "FAULT_[ClientLog]")
    string(FIND "${err}" "${bad}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the run logged \"${bad}\"\n--- log ---\n${err}")
    endif()
  endforeach()
  set(${out} "${err}" PARENT_SCOPE)
endfunction()

# The device settings as the store keeps them (kind 2: text).
function(store_settings json)
  execute_process(COMMAND "${PYTHON}" -c
    "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); db.execute('INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, 2, ?)', ('SystemSetting', sys.argv[2])); db.commit()"
    "${WORK}/data/prefs.db" "${json}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not write the settings: ${rc}")
  endif()
endfunction()

# A new player: the line carries the channel row's English name and no account.
run_game(log)
string(REGEX MATCH "\\[DataLog\\][0-9]+\\|1\\|InitAfterHotUpdate_1\\|[^|\n]*\\|\\|[^|\n]*\\|[^|\n]*\\|Default" line "${log}")
if(NOT line)
  message(FATAL_ERROR "no data-point line of a new player\n--- log ---\n${log}")
endif()

# A device whose stored settings say it does not upload its logs writes no data point: the run
# read the stored record.
store_settings("{\"LastAccount\":\"tester\",\"IsUploadLogFiles\":false}")
run_game(log)
string(FIND "${log}" "[DataLog]" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a data point although the settings say no\n--- log ---\n${log}")
endif()

file(REMOVE_RECURSE "${WORK}")
