# ctest plumbing for everything that runs under Wine. One template prefix is
# made per test run (fixture wine), copied by each test, and whatever a killed
# test left behind is ended by the cleanup fixture.

add_test(NAME wine_template
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wineprep.py template ${KFR_WINE_RUN})
set_tests_properties(wine_template PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 600)
add_test(NAME wine_cleanup
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/wineprep.py clean ${KFR_WINE_RUN})
set_tests_properties(wine_cleanup PROPERTIES FIXTURES_CLEANUP wine LABELS wine TIMEOUT 120)

# kfr_wine_test(<test> [ENVIRONMENT var=value...]): marks a test as needing
# the Wine fixture.
function(kfr_wine_test test)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine LABELS wine TIMEOUT 600)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "KFR_WINE_RUN=${KFR_WINE_RUN}" ${ARG_ENVIRONMENT})
endfunction()

# kfr_wine_script(<test> <script.py> [ENVIRONMENT var=value...]): a Python
# test that drives Windows programs through tests/wine/harness.py.
function(kfr_wine_script test script)
  add_test(NAME ${test} COMMAND ${Python3_EXECUTABLE} ${script})
  kfr_wine_test(${test} ${ARGN})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/wine"
    "KFR_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "KFR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
