# Inspects a quiz executable with the native varlo, builds the source it
# prints, and checks that the blocks and media come out byte for byte as the
# ones add_quiz linked into the executable.
#   cmake -DTOOL=varlo -DEXE=quiz.exe -DBUILT=<add_quiz output folder> -DWORK=<scratch> -P this
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${TOOL}" inspect "${EXE}" -o "${WORK}/source" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "varlo inspect ${EXE} failed (${status})")
endif()
execute_process(COMMAND "${TOOL}" build "${WORK}/source/quiz.toml" -o "${WORK}/built" RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "varlo build of the inspected source failed (${status})")
endif()
file(GLOB expected RELATIVE "${BUILT}" "${BUILT}/*.bin" "${BUILT}/*.png")
file(GLOB rebuilt RELATIVE "${WORK}/built" "${WORK}/built/*.bin" "${WORK}/built/*.png")
list(SORT expected)
list(SORT rebuilt)
if(NOT expected STREQUAL rebuilt)
  message(FATAL_ERROR "files differ: ${expected} vs ${rebuilt}")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${BUILT}/${name}" "${WORK}/built/${name}"
    RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs after inspect and build")
  endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${EXE}: ${count} files the same after inspect and build")
