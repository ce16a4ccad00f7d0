# What "cmake --install" and the package put where: the programs, their manuals, the desktop
# entry with its icons and metainfo, and the documentation. The users' guide is compiled into
# the program (its help window); at run time the programs write only below the user's own
# XDG folders, never below the prefix.
install(TARGETS kelvora kelvora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kelvora-sandbox)
  install(TARGETS kelvora-sandbox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(KELVORA_APP_ID org.kelvora.Kelvora)
set(kelvora_generated ${CMAKE_BINARY_DIR}/install)
find_program(GZIP_PROGRAM gzip REQUIRED)

# Manual pages carry the version and date; Debian wants them compressed without a timestamp.
set(kelvora_manuals)
foreach(page kelvora kelvora-cli kelvora-sandbox)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.1.in ${kelvora_generated}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${kelvora_generated}/${page}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nf -k ${kelvora_generated}/${page}.1
    DEPENDS ${kelvora_generated}/${page}.1 VERBATIM)
  list(APPEND kelvora_manuals ${kelvora_generated}/${page}.1.gz)
endforeach()
install(FILES ${kelvora_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon is drawn once as SVG; the PNG sizes are rendered from it when rsvg-convert is there
# (scripts/package makes sure it is).
set(kelvora_icon ${CMAKE_SOURCE_DIR}/resources/icons/kelvora.svg)
install(FILES ${kelvora_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
set(kelvora_pngs)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${kelvora_generated}/icons/${size}x${size}/kelvora.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${kelvora_generated}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${kelvora_icon}
      DEPENDS ${kelvora_icon} VERBATIM)
    list(APPEND kelvora_pngs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: only the SVG icon is installed")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${KELVORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${KELVORA_APP_ID}.metainfo.xml.in
  ${kelvora_generated}/${KELVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${kelvora_generated}/${KELVORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian's documentation folder is named after the package; a native package's changelog
# sits there compressed, beside the copyright file.
set(kelvora_docdir ${CMAKE_INSTALL_DATADIR}/doc/kelvora)
execute_process(COMMAND date -u -R -d "${KELVORA_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE KELVORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${kelvora_generated}/changelog @ONLY)
add_custom_command(OUTPUT ${kelvora_generated}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nf -k ${kelvora_generated}/changelog
  DEPENDS ${kelvora_generated}/changelog VERBATIM)
install(FILES ${kelvora_generated}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
  ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  ${CMAKE_SOURCE_DIR}/docs/sandbox.md ${CMAKE_SOURCE_DIR}/docs/file-format.md
  DESTINATION ${kelvora_docdir})

add_custom_target(kelvora_install_files ALL
  DEPENDS ${kelvora_manuals} ${kelvora_pngs} ${kelvora_generated}/changelog.gz)
