# The user guide: resources/aide holds its sources (one HTML fragment per page and language,
# the order of the pages, the style sheet, the pictures); cmake/GuidePages.cmake wraps each
# fragment into a page with its navigation, into <bin>/aide/<language>/.
file(GLOB_RECURSE aide_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/aide/*)
set(aide_stamp ${CMAKE_BINARY_DIR}/aide.stamp)
add_custom_command(OUTPUT ${aide_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MORVIX_BIN_DIR}/aide
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/resources/aide
    -DDEST=${MORVIX_BIN_DIR}/aide -P ${CMAKE_SOURCE_DIR}/cmake/GuidePages.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${aide_stamp}
  DEPENDS ${aide_sources} ${CMAKE_SOURCE_DIR}/cmake/GuidePages.cmake VERBATIM)
add_custom_target(morvix_aide ALL DEPENDS ${aide_stamp})
