# Runs the window program with --screenshot and checks that it exits cleanly
# and leaves a PNG of the window at its default size: 770 client pixels wide, or
# wider when its controls need more room in the desktop's font.
# RUNTIME_DIR is the program's runtime folder, where its single-instance guard lies;
# CONFIG_DIR, emptied first, stands for the user's configuration folder, so the
# window starts at its default size and the user's own settings stay untouched.
file(REMOVE "${OUTPUT}")
file(MAKE_DIRECTORY "${RUNTIME_DIR}")
set(ENV{XDG_RUNTIME_DIR} "${RUNTIME_DIR}")
file(REMOVE_RECURSE "${CONFIG_DIR}")
set(ENV{XDG_CONFIG_HOME} "${CONFIG_DIR}")
execute_process(COMMAND "${PROGRAM}" --screenshot "${OUTPUT}"
                RESULT_VARIABLE result TIMEOUT 100)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tarnwell --screenshot exited with ${result}")
endif()
if(NOT EXISTS "${OUTPUT}")
  message(FATAL_ERROR "no picture written to ${OUTPUT}")
endif()
# PNG signature, then the IHDR chunk whose first field is the width.
file(READ "${OUTPUT}" head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${signature}")
endif()
string(SUBSTRING "${head}" 32 8 width_hex)
math(EXPR width "0x${width_hex}")
if(width LESS 770 OR width GREATER 1000)
  message(FATAL_ERROR "picture is not the window's default width of 770 pixels or a little more (${width})")
endif()
