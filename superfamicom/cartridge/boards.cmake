# The board database goes into the program as data: boards.qel becomes a
# byte array in a generated source of the superfamicom library.
set(TARQUIL_BOARDS_QEL "${CMAKE_CURRENT_LIST_DIR}/boards.qel")
set(TARQUIL_BOARDS_CPP "${CMAKE_CURRENT_BINARY_DIR}/boards-text.cpp")
add_custom_command(
  OUTPUT "${TARQUIL_BOARDS_CPP}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${TARQUIL_BOARDS_QEL}" "-DOUTPUT=${TARQUIL_BOARDS_CPP}"
          -P "${CMAKE_CURRENT_LIST_DIR}/embed.cmake"
  DEPENDS "${TARQUIL_BOARDS_QEL}" "${CMAKE_CURRENT_LIST_DIR}/embed.cmake"
  COMMENT "Embedding boards.qel"
  VERBATIM)
target_sources(superfamicom PRIVATE "${TARQUIL_BOARDS_CPP}")
