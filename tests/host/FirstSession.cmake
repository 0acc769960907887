# A scripted first session on a fresh save (tests/host/first-session.txt):
# the trace must show the daily gift, the title page, plane selection, the
# props page, the tutorial, the battle, a revive, a second loss given up,
# the result panel and the way back to the plane page; the battle's score
# must be among the saved best scores exactly once.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GAME} --no-render --frames 6300 --seed 3 --save-dir ${OUT}/save
          --input ${SOURCE}/tests/host/first-session.txt --trace ${OUT}/t.jsonl --trace-every 30
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
file(STRINGS ${OUT}/t.jsonl trace)
set(seen "")
set(last "")
set(score "")
foreach(line IN LISTS trace)
  set(state "")
  if(line MATCHES "\"scene\":\"menu\",\"page\":\"([a-z]+)\"")
    set(state "${CMAKE_MATCH_1}")
  elseif(line MATCHES "\"scene\":\"battle\",\"gameStatus\":([0-9]+)")
    set(state "battle${CMAKE_MATCH_1}")
    if(line MATCHES "\"score\":([0-9]+)")
      set(score "${CMAKE_MATCH_1}")
    endif()
  endif()
  if(NOT state STREQUAL "" AND NOT state STREQUAL last)
    list(APPEND seen "${state}")
    set(last "${state}")
  endif()
endforeach()
# 11 tutorial, 2 playing, 7 dying, 10 revive offer, 8 lost with the result panel.
set(expected gift title select props battle11 battle2 battle7 battle10 battle2 battle7 battle10 battle8 select)
if(NOT seen STREQUAL expected)
  message(FATAL_ERROR "the session went ${seen}\ninstead of ${expected}")
endif()
execute_process(COMMAND sqlite3 ${OUT}/save/save.db "SELECT value FROM data WHERE key='gameArchive'"
  OUTPUT_VARIABLE record OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCHALL "(^|;)${score}(;|$)" hits "${record}")
list(LENGTH hits count)
if(score STREQUAL "" OR score EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "the battle's score ${score} is not in the saved record once: ${record}")
endif()
