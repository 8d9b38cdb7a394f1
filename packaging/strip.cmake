# Run by CPack on the staged package before it packs it (CPACK_PRE_BUILD_SCRIPTS):
# strips the programs as Debian's dh_strip does, symbols and the compilers' notes
# (.comment, .note) alike; CPack's own stripping keeps the notes.
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
foreach(program ${programs})
  execute_process(COMMAND "${CPACK_TARNWELL_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip ${program}: ${failed}")
  endif()
endforeach()
