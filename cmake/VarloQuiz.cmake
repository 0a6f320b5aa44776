# add_quiz(target source.toml): one quiz executable from its source.
#
# At build time the native `varlo build` (VARLO_HOST_TOOL) checks the source
# and writes, into <binary dir>/<target>-quiz/, the packed blocks, the media
# resources, a resource script (quiz.rc) and block0.c, which defines the
# stored block 0 the player loads. The executable links them with the player
# (varlo_win) and its own resources. The source and every media file it names
# are dependencies (through a depfile), so editing any of them rebuilds the quiz.

# varlo_quiz_resources(name source.toml out_var [extra varlo build options]):
# the generated block0.c and quiz.rc of a quiz, for add_quiz and for tests that
# link a quiz's resources into a program of their own.
function(varlo_quiz_resources name source out_var)
  get_filename_component(quiz_source "${source}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}-quiz")
  set(tool_dependency "${VARLO_HOST_TOOL}")
  if(TARGET varlo_host)
    list(APPEND tool_dependency varlo_host)
  endif()
  add_custom_command(
    OUTPUT "${out}/quiz.rc" "${out}/block0.c"
    COMMAND "${VARLO_HOST_TOOL}" build "${quiz_source}" -o "${out}" --depfile "${out}/quiz.d" ${ARGN}
    DEPENDS "${quiz_source}" ${tool_dependency}
    DEPFILE "${out}/quiz.d"
    COMMENT "Building the quiz ${name} from ${source}"
    VERBATIM)
  set(${out_var} "${out}/block0.c" "${out}/quiz.rc" PARENT_SCOPE)
endfunction()

function(add_quiz target source)
  if(NOT VARLO_WINDOWS)
    message(FATAL_ERROR "add_quiz(${target}): quiz executables exist only in the Windows build")
  endif()
  varlo_quiz_resources(${target} "${source}" generated)
  add_executable(${target} WIN32 ${generated} "${PROJECT_SOURCE_DIR}/resources/varlo.rc")
  target_link_libraries(${target} PRIVATE varlo_win)
  # WinMain lives in varlo_win; the C runtime asks for it only after the
  # libraries have been searched, so ask for it up front.
  target_link_options(${target} PRIVATE -mwindows -static -static-libgcc -static-libstdc++
    "-Wl,--undefined=_WinMain@16")
endfunction()
