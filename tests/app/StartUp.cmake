# The runner's start-up: the data folder comes from --data, else from the setting
# TILEGAME_DATA_DIR, and holds the archive folder once the runner has started.
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TILEGAME_DATA_DIR=${WORK}/setting" "${RUNNER}" --headless --frames 1
                RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "runner failed: ${rc}")
endif()
if(NOT IS_DIRECTORY "${WORK}/setting/archive")
  message(FATAL_ERROR "no archive folder in the data folder of the setting")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TILEGAME_DATA_DIR=${WORK}/unused" "${RUNNER}" --headless --frames 1
                        --data "${WORK}/flag"
                RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "runner failed: ${rc}")
endif()
if(NOT IS_DIRECTORY "${WORK}/flag/archive" OR EXISTS "${WORK}/unused")
  message(FATAL_ERROR "--data did not win over the setting")
endif()

file(REMOVE_RECURSE "${WORK}")
