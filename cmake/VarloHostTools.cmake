# The Windows build packs its quizzes with a native `varlo` built from this
# same tree (core and tools only) with the host compiler. It writes quiz
# executables from the player template this build makes, which it finds by
# itself.
include(ExternalProject)

set(VARLO_HOST_DIR "${CMAKE_BINARY_DIR}/host")
set(VARLO_HOST_TOOL "${VARLO_HOST_DIR}/tools/varlo")

ExternalProject_Add(varlo_host
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${VARLO_HOST_DIR}"
  CMAKE_ARGS -DVARLO_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
             -DVARLO_PLAYER_TEMPLATE=${VARLO_PLAYER_TEMPLATE_FILE}
  BUILD_COMMAND "${CMAKE_COMMAND}" --build "${VARLO_HOST_DIR}" --target varlo
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${VARLO_HOST_TOOL}"
  USES_TERMINAL_BUILD ON)
