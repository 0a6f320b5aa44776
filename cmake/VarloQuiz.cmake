# add_quiz(target source.toml): one quiz executable from its source.
#
# At build time the native `varlo build` (VARLO_HOST_TOOL) checks the source
# and writes, into <binary dir>/<target>-quiz/, the packed blocks, the media
# resources, a resource script (quiz.rc) and block0.c, which defines the
# stored block 0 the player loads. The executable links them with the player
# (varlo_win) and its own resources. The source and every media file it names
# are dependencies (through a depfile), so editing any of them rebuilds the quiz.
function(add_quiz target source)
  if(NOT VARLO_WINDOWS)
    message(FATAL_ERROR "add_quiz(${target}): quiz executables exist only in the Windows build")
  endif()
  get_filename_component(quiz_source "${source}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}-quiz")
  set(tool_dependency "${VARLO_HOST_TOOL}")
  if(TARGET varlo_host)
    list(APPEND tool_dependency varlo_host)
  endif()
  add_custom_command(
    OUTPUT "${out}/quiz.rc" "${out}/block0.c"
    COMMAND "${VARLO_HOST_TOOL}" build "${quiz_source}" -o "${out}" --depfile "${out}/quiz.d"
    DEPENDS "${quiz_source}" ${tool_dependency}
    DEPFILE "${out}/quiz.d"
    COMMENT "Building the quiz ${target} from ${source}"
    VERBATIM)
  add_executable(${target} WIN32
    "${out}/block0.c" "${out}/quiz.rc" "${PROJECT_SOURCE_DIR}/resources/varlo.rc")
  target_link_libraries(${target} PRIVATE varlo_win)
  # WinMain lives in varlo_win; the C runtime asks for it only after the
  # libraries have been searched, so ask for it up front.
  target_link_options(${target} PRIVATE -mwindows -static -static-libgcc -static-libstdc++
    "-Wl,--undefined=_WinMain@16")
endfunction()
