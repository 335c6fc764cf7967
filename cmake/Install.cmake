# Everything a user runs, where a Linux desktop and man look for it (GNUInstallDirs).
install(TARGETS VELDRA_Trenvik trenvik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md NEWS.md LICENSE DESTINATION ${TRENVIK_DOCDIR})
if(NOT UNIX OR APPLE)
    return()
endif()

set(resources ${PROJECT_SOURCE_DIR}/resources)
install(FILES ${resources}/${TRENVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${resources}/${TRENVIK_APP_ID}.metainfo.xml.in ${TRENVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TRENVIK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64)
    install(FILES ${resources}/icons/${size}/${TRENVIK_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${resources}/trenvik.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        RENAME ${TRENVIK_APP_ID}.png)
install(FILES ${resources}/completion/trenvik-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Manual pages, English and Japanese, compressed as Debian keeps them (no name or time in the gzip
# header, so that the same page gives the same bytes).
foreach(page VELDRA_Trenvik trenvik-cli)
    foreach(language "" ja/)
        set(built ${CMAKE_CURRENT_BINARY_DIR}/man/${language}${page}.1)
        configure_file(${PROJECT_SOURCE_DIR}/docs/man/${language}${page}.1.in ${built} @ONLY)
        execute_process(COMMAND gzip -9nf ${built} COMMAND_ERROR_IS_FATAL ANY)
        install(FILES ${built}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man1)
    endforeach()
endforeach()
