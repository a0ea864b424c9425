# The runner's start-up as the log tells it: the shell's UI, the service hub's steps in order,
# then the scene-service hub with the per-frame hooks, the ad layer, and the boot's start-up data point.
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${RUNNER}" --headless --frames 20 --data "${WORK}/data"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "runner failed: ${rc}\n${err}")
endif()

set(expected
  "UI Start Command"
  "CommonManager.InitAsync: resource manager ready"
  "CommonManager.InitAsync: GUID generator ready"
  "CommonManager.InitAsync: tables and configs loaded"
  "ClientSDKManager.Init: screen device loaded"
  "GameRoot.InitAsync: per-frame hooks added"
  "GameRoot.InitAsync: ad layer started"
  "|InitAfterHotUpdate_1|")
set(from 0)
foreach(line IN LISTS expected)
  string(SUBSTRING "${err}" ${from} -1 rest)
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "start-up line missing or out of order: ${line}\n--- log ---\n${err}")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
foreach(bad "E/[ClientLog]" "FAULT_[ClientLog]")
  string(FIND "${err}" "${bad}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "start-up logged an error\n--- log ---\n${err}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
