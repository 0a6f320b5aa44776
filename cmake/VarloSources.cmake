# Globs CMAKE_CURRENT_SOURCE_DIR/*<suffix> and splits the files into
# <core_var> (platform-free) and <win_var> (those ending in _win<suffix>).
function(varlo_split_sources suffix core_var win_var)
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*${suffix}")
  string(REPLACE "." "\\." win_ending "_win${suffix}$")
  set(win "${all}")
  list(FILTER win INCLUDE REGEX "${win_ending}")
  set(core "${all}")
  list(FILTER core EXCLUDE REGEX "${win_ending}")
  set(${core_var} "${core}" PARENT_SCOPE)
  set(${win_var} "${win}" PARENT_SCOPE)
endfunction()

# Each subsystem folder holds platform-free sources (*.cpp) for varlo_core and
# Win32 sources (*_win.cpp) for varlo_win; adding a file needs no CMake edit.
function(varlo_subsystem_sources)
  varlo_split_sources(".cpp" core win)
  if(core)
    target_sources(varlo_core PRIVATE ${core})
  endif()
  if(win AND VARLO_WINDOWS)
    target_sources(varlo_win PRIVATE ${win})
  endif()
endfunction()

# tests/<subsystem>: *_test.cpp build natively and for Windows (run under
# Wine), *_win_test.cpp only for Windows, linked with the Win32 layer and the
# player's resource script.
function(varlo_subsystem_tests name)
  varlo_split_sources("_test.cpp" core win)
  if(core)
    varlo_add_test(${name}_tests SOURCES ${core} LIBS varlo_core ${ARGN})
  endif()
  if(win AND VARLO_WINDOWS)
    varlo_add_test(${name}_win_tests SOURCES ${win} "${PROJECT_SOURCE_DIR}/resources/varlo.rc"
      LIBS varlo_win ${ARGN})
  endif()
endfunction()

# Adds every child folder of the current one that has a CMakeLists.txt.
function(varlo_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# Links the resource script `rc` (which names the committed test pictures of
# tests/images/pictures) into the Windows test `target`, rebuilt when a
# picture changes.
function(varlo_add_test_pictures target rc)
  if(NOT TARGET ${target})
    return()
  endif()
  target_sources(${target} PRIVATE "${rc}")
  file(GLOB pictures CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/images/pictures/*.img")
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS ${pictures})
endfunction()
