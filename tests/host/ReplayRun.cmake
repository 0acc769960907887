# A replay round trip: the pilot plays a session from a fresh save with
# --record; the replay, once with the null renderer and once drawing
# offscreen, gives the trace of the recorded run byte for byte and leaves the
# same save record. A replay whose build line names another build is refused
# with exit status 2 and a message saying so.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(trace --trace-every 5)

execute_process(
  COMMAND ${GAME} --no-render --autoplay --seed 6 --mute --frames ${FRAMES} --save-dir ${OUT}/recorded
          --trace ${OUT}/recorded.jsonl ${trace} --record ${OUT}/session.txt
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run exited with ${rc}\n${err}")
endif()
file(READ ${OUT}/session.txt session)
foreach(expected "^wingstorm-replay 1\n" "\nbuild [0-9a-f]+\n" "\nseed 6\n" "\noption --mute\n" "\nsave none\n"
                 "\n[0-9]+ down [0-9.]+ [0-9.]+\n" "\nend ${FRAMES}\n$")
  if(NOT session MATCHES "${expected}")
    message(FATAL_ERROR "the recording lacks ${expected}:\n${session}")
  endif()
endforeach()

foreach(run nullRenderer:--no-render offscreen:--headless)
  string(REPLACE ":" ";" run "${run}")
  list(GET run 0 name)
  list(GET run 1 mode)
  execute_process(
    COMMAND ${GAME} ${mode} --replay ${OUT}/session.txt --save-dir ${OUT}/${name} --trace ${OUT}/${name}.jsonl ${trace}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} replay exited with ${rc}\n${err}")
  endif()
endforeach()

file(SHA256 ${OUT}/recorded.jsonl recorded)
foreach(name nullRenderer offscreen)
  file(SHA256 ${OUT}/${name}.jsonl replayed)
  if(NOT replayed STREQUAL recorded)
    message(FATAL_ERROR "the ${name} replay's trace differs from the recorded run's (${OUT})")
  endif()
endforeach()
file(STRINGS ${OUT}/recorded.jsonl lines REGEX "\"scene\":\"battle\"")
if(NOT lines)
  message(FATAL_ERROR "the recorded session never reached a battle")
endif()

set(records "")
foreach(name recorded nullRenderer offscreen)
  execute_process(COMMAND sqlite3 ${OUT}/${name}/save.db "SELECT value FROM data WHERE key='gameArchive'"
    OUTPUT_VARIABLE record OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(record STREQUAL "")
    message(FATAL_ERROR "no save record after the ${name} run")
  endif()
  list(APPEND records "${name}: ${record}")
  if(NOT DEFINED first)
    set(first "${record}")
  elseif(NOT record STREQUAL first)
    message(FATAL_ERROR "the save records differ:\n${records}")
  endif()
endforeach()

string(REGEX REPLACE "\nbuild [0-9a-f]+\n" "\nbuild 0000000000000000\n" foreign "${session}")
file(WRITE ${OUT}/foreign.txt "${foreign}")
execute_process(COMMAND ${GAME} --no-render --replay ${OUT}/foreign.txt --save-dir ${OUT}/foreign
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "recorded by build 0000000000000000, this is build")
  message(FATAL_ERROR "a replay from another build: exit ${rc}, expected 2 and a message\n${err}")
endif()
