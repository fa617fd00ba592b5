# Included by ctest: one test per suite of the test program. Each start of the
# sanitized program costs a second or more, so a process per test case made
# start-up most of the run.
execute_process(COMMAND "${QV_TEST_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE qv_list RESULT_VARIABLE qv_rc TIMEOUT 300)
if(NOT qv_rc EQUAL 0)
  # Listing failed: one test that runs the listing again shows why.
  add_test(qvendo_tests_list "${QV_TEST_EXE}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" qv_lines "${qv_list}")
foreach(qv_line IN LISTS qv_lines)
  if(qv_line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(qv_suite "${CMAKE_MATCH_1}")
    add_test("${qv_suite}" "${QV_TEST_EXE}" "--gtest_filter=${qv_suite}.*")
    set_tests_properties("${qv_suite}" PROPERTIES TIMEOUT 1500)
    # Suites of whole 3-D matches, a season and a half saved and loaded, five seasons from each of three seeds
    # and two seasons of the assistant's messages take minutes each (the sanitized build leaves them out:
    # ctest -L long).
    if(qv_suite MATCHES "^(Seeds/)?QvMatchRecord.*LongTest$|QvWholeMatch(FullTime|Round)Test$|QvMatchRecordRoundTest$|^QvnSeasonSaveLongTest$|^Seeds/QvnFiveSeasonsLongTest$|^QvnSIPDayLoopLongTest$")
      set_tests_properties("${qv_suite}" PROPERTIES LABELS long TIMEOUT 3600)
    endif()
    # The suites that start the program itself (AppWindowTest, AppWatchMatchTest, AppScreens...Test) share
    # nothing: each start has its own folder, home, runtime folder (so its own single-instance lock) and
    # X server, and they run side by side.
    # The storm of random input: a short one on the optimised program in every run, the whole 20,000 frames
    # on the sanitized one under the label "long".
    if(qv_suite STREQUAL "AppScreensRandomInputTest")
      set_tests_properties("${qv_suite}" PROPERTIES ENVIRONMENT "QV_RANDOM_FRAMES=1500;QV_RANDOM_OPTIMISED=1")
      add_test("${qv_suite}Long" "${QV_TEST_EXE}" "--gtest_filter=${qv_suite}.*")
      set_tests_properties("${qv_suite}Long" PROPERTIES ENVIRONMENT "QV_RANDOM_FRAMES=20000" LABELS long
        TIMEOUT 10800)
    endif()
    # A whole match in the program's window has a label of its own. Its software renderer and the match
    # want most of two cores to reach full time within the test's ten minutes: beside another window suite
    # it falls behind the clock. When ctest is given a resource "window" of QV_TEST_WINDOW_SLOTS slots (as
    # tools/test.sh does), a match takes all of them and every other suite that starts the program one, so
    # that only suites without a window run beside a match, on the cores it leaves; otherwise it runs alone.
    if(qv_suite STREQUAL "AppWatchMatchTest" OR qv_suite STREQUAL "AppScreensMatchDayWatchTest")
      set_tests_properties("${qv_suite}" PROPERTIES LABELS window_match)
      if("$ENV{QV_TEST_WINDOW_SLOTS}" MATCHES "^[1-9][0-9]*$")
        set_tests_properties("${qv_suite}" PROPERTIES PROCESSORS 2
          RESOURCE_GROUPS "window:$ENV{QV_TEST_WINDOW_SLOTS}")
      else()
        set_tests_properties("${qv_suite}" PROPERTIES RUN_SERIAL TRUE)
      endif()
    elseif(qv_suite MATCHES "^App(Window|Screens)" AND "$ENV{QV_TEST_WINDOW_SLOTS}" MATCHES "^[1-9][0-9]*$")
      set_tests_properties("${qv_suite}" PROPERTIES RESOURCE_GROUPS "window:1")
    endif()
    # CTest starts the costliest tests first, by the times it recorded in the last run; a fresh clone has none,
    # so the long suites give a rough one and start before the short ones rather than end last.
    # The two that run alone go first, while nothing else would wait for them.
    if(qv_suite MATCHES "^(AppScreensMatchDayWatchTest|AppWatchMatchTest)$")
      set_tests_properties("${qv_suite}" PROPERTIES COST 1000)
    elseif(qv_suite MATCHES "^(AppScreensSeasonTest|QvnSeasonTest)$")
      set_tests_properties("${qv_suite}" PROPERTIES COST 500)
    elseif(qv_suite MATCHES "^(QvnSIPDayLoopTest|QvnSampleWorldTest|QvnSeasonSaveTest|AppScreensStartGameTest|AppWindowTest|AppScreensRandomInputTest|AppScreens(Market|MarketPreseason|Director|SeasonSeed|Editor|Walk)Test)$")
      set_tests_properties("${qv_suite}" PROPERTIES COST 100)
    endif()
    # A whole season through the screens, with its saves, quits and loads: 7.5 minutes on two cores of the shared
    # machine; a loaded machine can take three times that.
    # Three seasons and a replayed spring under the sanitizers: some 5 minutes of one core, three times that and
    # more at half a core of a loaded machine.
    if(qv_suite MATCHES "^(AppScreensSeasonTest|QvnSeasonTest)$")
      set_tests_properties("${qv_suite}" PROPERTIES TIMEOUT 3600)
    endif()
  endif()
endforeach()
