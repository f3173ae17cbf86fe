# Small helpers so every module's CMakeLists.txt stays a few lines long.

# orvela_add_subdirectories_with_lists(dir...): adds each folder that already holds a CMakeLists.txt,
# so modules can land one at a time without touching this file.
# Folders named in ORVELA_SKIP_MODULES are left out (a developer's half-written module).
function(orvela_add_subdirectories_with_lists)
  foreach(dir IN LISTS ARGN)
    if(dir IN_LIST ORVELA_SKIP_MODULES)
      continue()
    endif()
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# orvela_add_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable of a module, linked
# with the shared test harness (QApplication offscreen, temporary folders, test databases).
function(orvela_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} orvela_testing GTest::gtest GTest::gmock)
  # The harness finds service/db through a compiled-in source path and sets the offscreen platform
  # itself, so no environment has to survive gtest_discover_tests' property quoting.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${T_NAME})
endfunction()

# The interpreter Debian's python3-* packages (openpyxl, icalendar) belong to; a python3 found
# first on PATH (pyenv, a venv) does not see them. Tests that check files with those libraries use it.
set(ORVELA_SYSTEM_PYTHON3 /usr/bin/python3 CACHE FILEPATH "Python interpreter with the Debian python3 packages")
