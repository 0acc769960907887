# Takes the AppStream screenshots from the built game, headless and seeded,
# so every build takes the same pictures; each run has a fresh save of its
# own. Inputs: GAME, OUT.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/work)
# Touches in design points (origin bottom-left): collect the daily gift,
# then tap the title page to reach the plane selection.
set(collect_gift "100 down 240 254\n104 up 240 254\n")
set(open_selection "300 down 240 400\n304 up 240 400\n")
file(WRITE ${OUT}/work/title.txt "${collect_gift}")
file(WRITE ${OUT}/work/select.txt "${collect_gift}${open_selection}")

function(shoot name)
  execute_process(COMMAND ${GAME} --headless --seed 7 --save-dir ${OUT}/work/${name} ${ARGN}
                          --screenshot ${OUT}/${name}.png
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "screenshot ${name}: the game exited ${rc}\n${err}")
  endif()
endfunction()
shoot(title --frames 280 --input ${OUT}/work/title.txt)
shoot(select --frames 480 --input ${OUT}/work/select.txt)
# A turret ship's squadron against the first plane at full power.
shoot(battle --frames 600 --battle 0 --skip-help --power 7 --spawn e2t3@60)
file(REMOVE_RECURSE ${OUT}/work)
