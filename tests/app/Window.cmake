# The runner's desktop flags: --help lists every flag, --version prints the version, and
# --screenshot opens the window, draws N frames and writes the last as a PNG of the window's
# size (kept in the build folder to look at); the window's placement lands in the data folder.
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${RUNNER}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--help failed: ${rc}")
endif()
foreach(flag --window --headless --frames --data --screenshot --help --version)
  string(FIND "${help}" "${flag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--help does not list ${flag}:\n${help}")
  endif()
endforeach()

execute_process(COMMAND "${RUNNER}" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^tilegame [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version printed \"${version}\" (${rc})")
endif()

execute_process(COMMAND "${RUNNER}" --headless --screenshot "${WORK}/no.png" RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a headless screenshot was not refused: ${rc}")
endif()

execute_process(COMMAND "${RUNNER}" --data "${WORK}/data" --screenshot "${WORK}/Frame.png" --frames 5
                RESULT_VARIABLE rc ERROR_VARIABLE log)
if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/Frame.png")
  message(FATAL_ERROR "no screenshot (${rc}):\n${log}")
endif()
# The PNG header: the signature, then the IHDR chunk with width and height.
file(READ "${WORK}/Frame.png" header HEX LIMIT 24)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "000001c200000320")
  message(FATAL_ERROR "not a 450 x 800 PNG: ${header}")
endif()
if(NOT EXISTS "${WORK}/data/window.json")
  message(FATAL_ERROR "the window's placement was not kept in the data folder")
endif()
