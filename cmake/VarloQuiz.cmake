# add_quiz(target source.toml): one quiz executable from its source.
#
# At build time the native `varlo build` (VARLO_HOST_TOOL) checks the source
# and writes <binary dir>/<target>.exe: a copy of the player template
# (VARLO_PLAYER_TEMPLATE_FILE, made by app/CMakeLists.txt) holding the quiz's
# blocks and media. No compiler or linker takes part, as for an author. The
# source and every media file it names are dependencies (through a depfile),
# so editing any of them rebuilds the quiz. `target` is a custom target whose
# property VARLO_QUIZ_FILE names the executable and VARLO_QUIZ_SOURCE the
# source: $<TARGET_PROPERTY:target,VARLO_QUIZ_FILE>.

# Where the Windows build puts the player template; the native varlo it makes
# (cmake/VarloHostTools.cmake) looks there when no template is named.
set(VARLO_PLAYER_TEMPLATE_FILE "${CMAKE_BINARY_DIR}/player/player-template.exe")

# varlo_release_player(target): link options of a player program in release
# form: the Windows subsystem, everything static, no debug information, unused
# sections dropped.
function(varlo_release_player target)
  # WinMain lives in varlo_win; the C runtime asks for it only after the
  # libraries have been searched, so ask for it up front.
  target_link_options(${target} PRIVATE -mwindows -static -static-libgcc -static-libstdc++ -s
    -Wl,--gc-sections "-Wl,--undefined=_WinMain@16")
endfunction()

# varlo_quiz_resources(name source.toml out_var [extra varlo build options]):
# the generated block0.c and quiz.rc of a quiz (`varlo build -o FOLDER`), for
# tests that link a quiz's resources into a program of their own.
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
  get_filename_component(quiz_source "${source}" ABSOLUTE)
  set(exe "${CMAKE_CURRENT_BINARY_DIR}/${target}.exe")
  set(tool_dependency "${VARLO_HOST_TOOL}")
  if(TARGET varlo_host)
    list(APPEND tool_dependency varlo_host)
  endif()
  add_custom_command(
    OUTPUT "${exe}"
    COMMAND "${VARLO_HOST_TOOL}" build "${quiz_source}" -o "${exe}" --depfile "${exe}.d"
    DEPENDS "${quiz_source}" ${tool_dependency} varlo_player_template
    DEPFILE "${exe}.d"
    COMMENT "Building the quiz ${target} from ${source}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${exe}")
  set_target_properties(${target} PROPERTIES VARLO_QUIZ_FILE "${exe}" VARLO_QUIZ_SOURCE "${quiz_source}")
endfunction()
