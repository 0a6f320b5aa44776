# A quiz executable made from the player template against the same source
# built into a folder (the resource-script path): both read back as the same
# source, and that source, built again, gives the folder's blocks and media
# byte for byte.
#   cmake -DTOOL=varlo -DEXE=quiz.exe -DSOURCE=quiz.toml -DWORK=<scratch> -P this
file(REMOVE_RECURSE "${WORK}")
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output)
  if(status)
    message(FATAL_ERROR "${ARGN} failed (${status})")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

run("${TOOL}" build "${SOURCE}" -o "${WORK}/folder")
run("${TOOL}" inspect "${EXE}")
set(from_exe "${output}")
run("${TOOL}" inspect "${WORK}/folder")
if(NOT from_exe STREQUAL output)
  message(FATAL_ERROR "inspect differs between ${EXE} and the folder build:\n${from_exe}\n---\n${output}")
endif()

run("${TOOL}" inspect "${EXE}" -o "${WORK}/source")
run("${TOOL}" build "${WORK}/source/quiz.toml" -o "${WORK}/built")
file(GLOB expected RELATIVE "${WORK}/folder" "${WORK}/folder/*.bin" "${WORK}/folder/*.png")
file(GLOB rebuilt RELATIVE "${WORK}/built" "${WORK}/built/*.bin" "${WORK}/built/*.png")
list(SORT expected)
list(SORT rebuilt)
if(NOT expected STREQUAL rebuilt)
  message(FATAL_ERROR "files differ: ${expected} vs ${rebuilt}")
endif()
foreach(name IN LISTS expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/folder/${name}" "${WORK}/built/${name}"
    RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs after inspect and build")
  endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${EXE}: the same source as the folder build; ${count} files the same after inspect and build")
