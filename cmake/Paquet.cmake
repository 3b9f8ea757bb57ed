# Installation with Debian's layout and the Debian package (`make package`, CPack): the four
# programs in <prefix>/bin, beside each other so that the main program finds its siblings;
# their documents module in <prefix>/<libdir>/morvix; the fixed folders under
# <prefix>/share/morvix, where DossierDonnees() finds them; the desktop entry, its icon, the
# MIME type of bases and the compressed manual pages.
include(GNUInstallDirs)

install(TARGETS morvix morvix-cli qz5afc qz5cah RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The documents module, private to the programs, found from <bindir> at the same relative place.
install(TARGETS morvix_documents LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/morvix)
install(DIRECTORY ${MORVIX_BIN_DIR}/locale ${MORVIX_BIN_DIR}/images ${MORVIX_BIN_DIR}/aide
  ${MORVIX_BIN_DIR}/rapport DESTINATION ${CMAKE_INSTALL_DATADIR}/morvix)
install(FILES ${CMAKE_SOURCE_DIR}/resources/samples/sample_romans_contes.txt
  ${CMAKE_SOURCE_DIR}/resources/samples/SOURCES.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/morvix/exemple)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/morvix.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/morvix.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/morvix-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME morvix.xml)

# Manual pages, written as roff sources and installed compressed as Debian does.
find_program(GZIP gzip REQUIRED)
file(GLOB man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/man/*.1)
set(man_pages)
foreach(src ${man_sources})
  get_filename_component(name ${src} NAME)
  set(gz ${CMAKE_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP} -9 -n -c ${src} > ${gz}
    DEPENDS ${src} VERBATIM)
  list(APPEND man_pages ${gz})
endforeach()
add_custom_target(morvix_man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Morvix <morvix@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load besides their libraries: the French dictionary of the lemmatiser,
# the converters of .doc files, Qt's French texts for its own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hunspell-fr-classical, antiword, catdoc, qt6-translations-l10n")
# xdg-open hands the guide and the reports to the desktop's browser; the English lemmatiser
# reads the English dictionary and WordNet's irregular forms.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, hunspell-en-us, wordnet-base")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lexicometric analysis of text corpora")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Morvix cuts a marked-up text into forms and computes on it the dictionary,
concordances, repeated segments, partitions with their specificities,
chronological specificities, correspondence analysis with its factorial
map, clustering, section maps and an HTML report. It includes the
command-line program morvix-cli and the analysis programs qz5afc and qz5cah.")
include(CPack)
