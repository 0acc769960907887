# A scripted battle with plane 2: both screenshots, a trace that reaches the
# battle and eases the background to full speed, and a save record of 19
# numbers in save.db afterwards.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GAME} --headless --battle 2 --skip-help --frames 900 --seed 3 --save-dir ${OUT}/save
          --input ${SOURCE}/tests/host/drag.txt --screenshot ${OUT}/b-%d.png --screenshot-at 300,899
          --trace ${OUT}/t.jsonl
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
foreach(frame 300 899)
  if(NOT EXISTS ${OUT}/b-${frame}.png)
    message(FATAL_ERROR "no screenshot for frame ${frame}")
  endif()
endforeach()
file(STRINGS ${OUT}/t.jsonl trace)
list(GET trace -1 last)
foreach(expected "\"scene\":\"battle\"" "\"moveSpeed\":300" "\"x\":150.00,\"y\":380.00")
  string(FIND "${last}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the last trace line lacks ${expected}:\n${last}")
  endif()
endforeach()
execute_process(COMMAND sqlite3 ${OUT}/save/save.db "SELECT value FROM data WHERE key='gameArchive'"
  OUTPUT_VARIABLE record OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
# The record's ";" separators make it a CMake list already.
list(LENGTH record count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 19 OR NOT record MATCHES "^[-0-9;]+$")
  message(FATAL_ERROR "save.db does not hold a 19-number record: \"${record}\"")
endif()
