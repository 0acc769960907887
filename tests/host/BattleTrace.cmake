# The battle's behaviour, held still: three long scripted battles, one per
# plane, each at its own weapon power with its own props, with spawned turret
# ships and formations on top of the level script and a touch script that
# sweeps the plane over the field; and a fourth where plane 0 stays put and is
# lost, counts down the revive offer and ends on the result panel. Each
# battle's trace (every 30th frame, every 90th for the frozen countdown) and
# the save record it leaves must match the ones kept in fixtures/, byte for
# byte. Run with -DUPDATE=ON to write the fixtures anew, only when the game is
# meant to play differently.
set(spawns e1t1@30,e2t2@200,f4@400,e1t3@700,f8@1000,b3t3:9.7.2@1400,f1@1900,e4t2@2100)
set(fixtures ${SOURCE}/tests/host/fixtures)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
# name, plane, power, props, seed, frames, touch script (- for none), trace interval
set(runs plane0|0|3|1,0,1,1,1|11|2400|sweep.txt|30 plane1|1|5|1,1,1,1,0|12|2400|sweep.txt|30
         plane2|2|7|1,0,1,1,1|13|2400|sweep.txt|30 plane0-lost|0|1|0,0,0,0,0|11|3000|-|90)
set(failed "")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" fields "${run}")
  list(GET fields 0 name)
  list(GET fields 1 plane)
  list(GET fields 2 power)
  list(GET fields 3 props)
  list(GET fields 4 seed)
  list(GET fields 5 frames)
  list(GET fields 6 touches)
  list(GET fields 7 every)
  set(input "")
  if(NOT touches STREQUAL "-")
    set(input --input ${fixtures}/${touches})
  endif()
  set(trace ${OUT}/${name}.jsonl)
  set(record ${OUT}/${name}-record.txt)
  execute_process(
    COMMAND ${GAME} --headless --battle ${plane} --skip-help --power ${power} --props ${props}
            --spawn ${spawns} --frames ${frames} --seed ${seed} --save-dir ${OUT}/save-${name}
            ${input} --trace ${trace} --trace-every ${every}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the game exited with ${rc}\n${out}\n${err}")
  endif()
  execute_process(COMMAND sqlite3 ${OUT}/save-${name}/save.db "SELECT value FROM data WHERE key='gameArchive'"
    OUTPUT_FILE ${record} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: no save record could be read")
  endif()
  foreach(made ${trace} ${record})
    get_filename_component(name ${made} NAME)
    if(UPDATE)
      file(COPY ${made} DESTINATION ${fixtures})
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${fixtures}/${name} RESULT_VARIABLE differs)
      if(NOT differs EQUAL 0)
        string(APPEND failed "\n  ${name}: ${made} differs from ${fixtures}/${name}")
      endif()
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "the battle played differently:${failed}")
endif()
