# Installing Tarnwell (cmake --install) and its Debian package (cpack -G DEB).
#
# Under the install prefix: bin/tarnwell and bin/tarnwell-convert with their
# manual pages share/man/man1/<program>.1.gz; the desktop entry share/applications/
# <id>.desktop (listed for GIF images, so the desktop offers "Open with Tarnwell")
# and the AppStream metadata share/metainfo/<id>.metainfo.xml, both named by the
# application's id (TARNWELL_APP_ID); the icon share/icons/hicolor/scalable/apps/
# tarnwell.svg; the copyright file (Debian's machine-readable format) and
# changelog.gz in share/doc/tarnwell; and the product settings Velmora/Tarnwell.conf:
# in /etc/xdg for a /usr install (the system's configuration folder, where a
# package puts it), else in <prefix>/etc/xdg, where the program finds it beside its
# executable.
include(GNUInstallDirs)

# The package's maintainer, also named by its changelog and copyright file.
set(CPACK_PACKAGE_CONTACT "Velmora <${TARNWELL_FEEDBACK_MAILBOX}@${TARNWELL_MAKER_WEB_HOST}>")

# The generated documents go to build/packaging. Manual pages and the changelog are
# compressed as Debian compresses them, gzip -9n: no name or time in the header,
# so the same text always gives the same bytes.
set(tarnwell_packaging_dir ${CMAKE_BINARY_DIR}/packaging)
find_program(TARNWELL_GZIP gzip REQUIRED)
function(tarnwell_configure_gzipped source output)
  configure_file(${source} ${output} @ONLY)
  execute_process(COMMAND ${TARNWELL_GZIP} -9n --stdout INPUT_FILE ${output} OUTPUT_FILE ${output}.gz
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${output}: ${failed}")
  endif()
endfunction()

foreach(program tarnwell tarnwell-convert)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(manual_page ${tarnwell_packaging_dir}/man/${program}.1)
    tarnwell_configure_gzipped(${CMAKE_CURRENT_LIST_DIR}/man/${program}.1.in ${manual_page})
    install(FILES ${manual_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

# Debian names the documentation folder after the package, not the project.
set(tarnwell_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tarnwell)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${tarnwell_packaging_dir}/copyright @ONLY)
tarnwell_configure_gzipped(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${tarnwell_packaging_dir}/changelog)
install(FILES ${tarnwell_packaging_dir}/copyright ${tarnwell_packaging_dir}/changelog.gz
        DESTINATION ${tarnwell_doc_dir})

if(TARGET tarnwell)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/tarnwell.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${TARNWELL_APP_ID}.desktop)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/tarnwell.metainfo.xml.in
                 ${tarnwell_packaging_dir}/${TARNWELL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${tarnwell_packaging_dir}/${TARNWELL_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/src/ui/resources/icons/tarnwell.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The prefix is only known when installing (cmake --install --prefix, CPack), so
  # the settings file's folder is decided then.
  install(CODE "set(tarnwell_settings_file \"${TARNWELL_SETTINGS_FILE}\")")
  install(CODE [[
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      set(tarnwell_settings_dir "/etc/xdg/Velmora")
    else()
      set(tarnwell_settings_dir "${CMAKE_INSTALL_PREFIX}/etc/xdg/Velmora")
    endif()
    file(INSTALL DESTINATION "${tarnwell_settings_dir}" TYPE FILE FILES "${tarnwell_settings_file}")
  ]])
endif()

# The Debian package: installed under /usr, its settings a configuration file that
# an upgrade does not overwrite once the administrator has changed it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns GIF images into one PDF document")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tarnwell makes one PDF of GIF images: every frame of every chosen GIF becomes\n"
    "one page exactly the frame's size, showing the frame as a lossless RGB image.\n"
    "It has a desktop window (tarnwell) and a command-line converter\n"
    "(tarnwell-convert).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install with DESTDIR and the real prefix, so /usr installs its settings in /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip.cmake)
set(CPACK_TARNWELL_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARNWELL_SETTINGS_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the programs link are found by dpkg-shlibdeps; the window's SVG
# icons are drawn by Qt's SVG icon engine, a plug-in nothing links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# Links and the finished PDF are opened with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
if(TARGET tarnwell)
  set(tarnwell_conffiles ${tarnwell_packaging_dir}/conffiles)
  file(WRITE ${tarnwell_conffiles} "/etc/xdg/Velmora/Tarnwell.conf\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${tarnwell_conffiles})
endif()
include(CPack)
