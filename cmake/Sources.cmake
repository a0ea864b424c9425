# A layer's library takes every source below its folder, so adding a class needs no build edit.
# A layer without sources yet is an interface library that only passes its links on.
# Further arguments name subfolders left out (they make a library of their own).
function(tilegame_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
  foreach(skip ${ARGN})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/${skip}/")
    list(FILTER headers EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${folder}/${skip}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE tilegame_options)
    set(${name}_kind PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    set(${name}_kind INTERFACE PARENT_SCOPE)
  endif()
endfunction()

# One test program per top-level area; every .cpp below tests/<area> belongs to it.
# Further arguments name subfolders left out (they make a program of their own).
function(tilegame_test_program area)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/tests/${area}/*.cpp" "${PROJECT_SOURCE_DIR}/tests/${area}/*.h")
  foreach(skip ${ARGN})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${area}/${skip}/")
  endforeach()
  add_executable(${area}_tests ${sources} "${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_link_libraries(${area}_tests PRIVATE tilegame_test_support tilegame_options GTest::gtest GTest::gmock)
  gtest_discover_tests(${area}_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TILEGAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
