# Every unusable command line ends with exit status 2 and a message naming
# its first option, before anything starts (nor a save is opened); the usage
# text lists every option the README's table documents, and the other way
# round.
# One case a list item, its words apart by spaces (a ";" would split the item).
set(cases
  "--frames zero" "--frames 0" "--frames 99999999999999" "--frames 99999999999999999999999"
  "--dt nan" "--dt 0" "--dt inf" "--seed -5" "--battle 3" "--props 1,1"
  "--props 1,0,0,2,0" "--trace-every 0" "--screenshot-at 5,x" "--bogus" "--frames"
  "--spawn e5t1@10" "--spawn e4t3@10" "--spawn e1t1" "--spawn e1t1@-3" "--spawn e1t1@10,x" "--power 8"
  "--size 480" "--size 0x800" "--size 480x9000" "--size 480x800x2"
  "--spawn b1t1@5" "--spawn b1t1:18@5" "--spawn b1t1:3.@5" "--spawn f14@5" "--spawn f3"
  "--replay /nonexistent/session.txt" "--record /nonexistent/folder/session.txt" "--replay"
  "--replay session.txt --seed 3" "--replay session.txt --battle 1" "--replay session.txt --autoplay"
  "--replay session.txt --record again.txt")
# Past the spawn list's limits: 257 entries, and 33 fire patterns in one entry.
string(REPEAT "f1@5," 256 manyEntries)
string(REPEAT "1." 32 manyPatterns)
list(APPEND cases "--spawn ${manyEntries}f1@6 --no-render --frames 1"
  "--spawn b1t1:${manyPatterns}1@5 --no-render --frames 1")
foreach(shown IN LISTS cases)
  separate_arguments(args UNIX_COMMAND "${shown}")
  execute_process(COMMAND ${GAME} ${args} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  list(GET args 0 option)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "\"${shown}\": exit ${rc}, expected 2\n${err}")
  endif()
  string(FIND "${err}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${shown}\": the message does not name ${option}:\n${err}")
  endif()
endforeach()

execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE usage RESULT_VARIABLE rc)
file(READ ${README} readme)
string(REGEX MATCHALL "\n  --[a-z-]+" listed "${usage}")
foreach(entry IN LISTS listed)
  string(STRIP "${entry}" option)
  string(FIND "${readme}" "`${option}" at)
  if(at EQUAL -1 AND NOT option STREQUAL "--help")
    message(FATAL_ERROR "the README's option table lacks ${option}")
  endif()
endforeach()
string(REGEX MATCHALL "\n\\| `--[a-z-]+" documented "${readme}")
foreach(entry IN LISTS documented)
  string(REGEX REPLACE "[\n| `]" "" option "${entry}")
  string(FIND "${usage}" "  ${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the README documents ${option}, which the game does not know")
  endif()
endforeach()
