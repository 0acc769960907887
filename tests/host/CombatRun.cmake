# A headless battle with plane 0 at power 3 against spawned turret ships,
# with the extra-life prop: the trace reports the battle from the frame its
# layer enters the stage (the background still easing up to speed), ships
# are destroyed part by part and the kills, score and coins rise, and the
# prop gave the plane half as much life again.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GAME} --headless --battle 0 --skip-help --power 3 --props 0,1,0,0,0
          --spawn e1t1@30,e2t2@60,e1t3@90,e1t2@400 --frames 1500 --seed 5 --save-dir ${OUT}/save
          --input ${SOURCE}/tests/host/drag.txt --trace ${OUT}/t.jsonl --trace-every 5
          --screenshot ${OUT}/c-%d.png --screenshot-at 500,1000
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
file(STRINGS ${OUT}/t.jsonl trace)
set(entering FALSE)
set(easing FALSE)
set(partLost FALSE)
foreach(line IN LISTS trace)
  if(line MATCHES "\"entering\":true")
    set(entering TRUE)
  endif()
  if(line MATCHES "\"scene\":\"battle\"" AND line MATCHES "\"moveSpeed\":([0-9]+)")
    if(CMAKE_MATCH_1 LESS 300)
      set(easing TRUE)
    endif()
  endif()
  # A three-turret ship that has lost a turret while its hull lives on.
  if(line MATCHES "\"size\":3,[^}]*\"alive\":true,\"lift\":[1-9][^}]*\"(left|mid|right)\":0\\.00")
    set(partLost TRUE)
  endif()
endforeach()
if(NOT entering OR NOT easing)
  message(FATAL_ERROR "the trace does not show the battle while it fades in and the background eases up")
endif()
if(NOT partLost)
  message(FATAL_ERROR "no turret ship was seen losing a turret before its hull")
endif()
list(GET trace -1 last)
if(NOT last MATCHES "\"score\":([0-9]+),\"kills\":([0-9]+),\"coins\":([0-9]+)")
  message(FATAL_ERROR "the last trace line lacks score, kills and coins:\n${last}")
endif()
if(CMAKE_MATCH_1 LESS 5 OR CMAKE_MATCH_2 LESS 3)
  message(FATAL_ERROR "too little was destroyed (score ${CMAKE_MATCH_1}, kills ${CMAKE_MATCH_2}):\n${last}")
endif()
if(NOT last MATCHES "\"total\":165.00")
  message(FATAL_ERROR "the extra-life prop did not reach the battle:\n${last}")
endif()
foreach(frame 500 1000)
  if(NOT EXISTS ${OUT}/c-${frame}.png)
    message(FATAL_ERROR "no screenshot for frame ${frame}")
  endif()
endforeach()
