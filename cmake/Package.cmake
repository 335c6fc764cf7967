# The Debian package (cpack -G DEB), named and versioned from the project: trenvik_<version>_<arch>.deb.
if(NOT UNIX OR APPLE)
    return()
endif()

set(CPACK_PACKAGE_NAME trenvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Trenvik authors")
set(CPACK_PACKAGE_CONTACT "The Trenvik authors <trenvik@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents the lines after the first and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "keeps a table of activation records in one enciphered file
Trenvik keeps one administrator's table of activation records (ID,
registrant, software, user ID, password, expiry date, count and host name)
in a single enciphered file, Activation.db, in the format that its earlier
Windows versions wrote. Its windows speak Japanese.

The package holds the windowed program VELDRA_Trenvik and trenvik-cli, which
checks, exports, imports and lists expiring records from scripts.")
# The libraries the programs link, as dpkg-shlibdeps finds them; a Japanese face, without which
# every label is drawn as boxes; Qt's own dialogs in Japanese.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

# What Debian asks of every package's documentation folder: the licence in its machine-readable
# form and a compressed change log.
set(package_doc ${CMAKE_CURRENT_BINARY_DIR}/package-doc)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${package_doc}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Trenvik\n\n"
     "Files: *\n"
     "Copyright: 2026 The Trenvik authors\n"
     "License: Expat\n ${licence}\n")
file(WRITE ${package_doc}/changelog
     "trenvik (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
     "  * See NEWS.md for the changes of this version.\n\n"
     " -- ${CPACK_PACKAGE_CONTACT}  Sun, 13 Dec 2026 00:00:00 +0000\n")
execute_process(COMMAND gzip -9nf ${package_doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${package_doc}/copyright ${package_doc}/changelog.gz DESTINATION ${TRENVIK_DOCDIR})

include(CPack)
