# Installs the build into staging folders and checks what lands where, file by
# file, then starts the staged programs.
#   -DBUILD_DIR=<build tree> -DSTAGE=<scratch folder> -DSETTINGS=<the build's settings file>
#   -DICON=<the icon's source> -DDESKTOP_VALIDATE=<desktop-file-validate or empty>
#   -DAPP_ID=<the application's id, which names the desktop entry and the metadata>

function(expect_files root expected)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "installed under ${root}:\n  ${found}\nexpected:\n  ${expected}")
  endif()
endfunction()

function(expect_same_file installed source)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${installed}" "${source}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${installed} differs from ${source}")
  endif()
endfunction()

file(REMOVE_RECURSE "${STAGE}")

# What lands under the prefix wherever the prefix is.
set(shared
  bin/tarnwell bin/tarnwell-convert
  share/man/man1/tarnwell.1.gz share/man/man1/tarnwell-convert.1.gz
  share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/tarnwell.svg
  share/doc/tarnwell/copyright share/doc/tarnwell/changelog.gz)

# 1. Under a prefix of its own: everything below it, the settings in <prefix>/etc/xdg.
set(prefix "${STAGE}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install --prefix ${prefix} failed")
endif()
expect_files("${prefix}" "${shared};etc/xdg/Velmora/Tarnwell.conf")
expect_same_file("${prefix}/etc/xdg/Velmora/Tarnwell.conf" "${SETTINGS}")
expect_same_file("${prefix}/share/icons/hicolor/scalable/apps/tarnwell.svg" "${ICON}")
file(STRINGS "${SETTINGS}" settings REGEX "^[A-Za-z]+=")
if(NOT settings MATCHES "^Version=[0-9]+\\.[0-9]+;Website=https?://[^;]+;CheckOnline=(true|false)$")
  message(FATAL_ERROR "unexpected settings: ${settings}")
endif()
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}" "${prefix}/share/applications/${APP_ID}.desktop"
                  RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(invalid OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
endif()

# The staged programs run from there: the converter answers, and the window finds
# its settings beside itself (the system folders offer none) and starts.
execute_process(COMMAND "${prefix}/bin/tarnwell-convert" --version RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the staged tarnwell-convert --version exited with ${failed}")
endif()
file(MAKE_DIRECTORY "${STAGE}/runtime")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_CONFIG_DIRS=${STAGE}/no-settings" "XDG_RUNTIME_DIR=${STAGE}/runtime"
                        "${prefix}/bin/tarnwell" --screenshot "${STAGE}/window.png"
                RESULT_VARIABLE failed TIMEOUT 100)
if(NOT failed EQUAL 0 OR NOT EXISTS "${STAGE}/window.png")
  message(FATAL_ERROR "the staged tarnwell did not start with its own settings (${failed})")
endif()

# 2. As a package installs it: under /usr, the settings in /etc/xdg.
set(root "${STAGE}/root")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${root}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "DESTDIR=${root} cmake --install --prefix /usr failed")
endif()
list(TRANSFORM shared PREPEND "usr/")
expect_files("${root}" "${shared};etc/xdg/Velmora/Tarnwell.conf")

file(REMOVE_RECURSE "${STAGE}")
