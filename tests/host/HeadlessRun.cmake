# Runs the game headless for 240 frames and checks that both screenshots
# and the statistics came out.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${GAME} --headless --frames 240 --seed 7 --save-dir ${OUT}/save
          --screenshot ${OUT}/shell-%d.png --screenshot-at 60,239 --stats
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
foreach(frame 60 239)
  if(NOT EXISTS ${OUT}/shell-${frame}.png)
    message(FATAL_ERROR "no screenshot for frame ${frame}\n${out}")
  endif()
endforeach()
foreach(line "renderer: raster, offscreen" "frames: 240" "update ms/frame" "draw calls/frame")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "statistics lack \"${line}\"\n${out}")
  endif()
endforeach()
