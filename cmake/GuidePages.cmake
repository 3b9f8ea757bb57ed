# Builds the guide: cmake -DSOURCE=resources/aide -DDEST=<bin>/aide -P GuidePages.cmake
# SOURCE/pages.txt lists the pages in reading order; SOURCE/<language>/<page>.html is the
# body of a page, starting with its <h1>. Each page gets its title, a link to the contents,
# to the previous and next pages and to the same page in the other language.
file(STRINGS ${SOURCE}/pages.txt pages REGEX "^[a-z]")
set(langues fr en)
set(fr_sommaire "Sommaire")
set(fr_precedent "Précédent")
set(fr_suivant "Suivant")
set(fr_autre "English")
set(fr_guide "Guide de Morvix")
set(en_sommaire "Contents")
set(en_precedent "Previous")
set(en_suivant "Next")
set(en_autre "Français")
set(en_guide "Morvix guide")

function(titre_de fichier sortie)
  file(READ ${fichier} corps)
  if(NOT corps MATCHES "<h1[^>]*>([^<]*)</h1>")
    message(FATAL_ERROR "${fichier}: no <h1> title")
  endif()
  set(${sortie} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

list(LENGTH pages nombre)
math(EXPR dernier "${nombre} - 1")
foreach(langue ${langues})
  if(langue STREQUAL "fr")
    set(autre en)
  else()
    set(autre fr)
  endif()
  foreach(i RANGE ${dernier})
    list(GET pages ${i} page)
    set(source ${SOURCE}/${langue}/${page}.html)
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${source}: missing page")
    endif()
    titre_de(${source} titre)
    file(READ ${source} corps)
    set(nav "<a href=\"index.html\">${${langue}_sommaire}</a>")
    if(i GREATER 0)
      math(EXPR j "${i} - 1")
      list(GET pages ${j} avant)
      titre_de(${SOURCE}/${langue}/${avant}.html t)
      string(APPEND nav " · <a rel=\"prev\" href=\"${avant}.html\">← ${t}</a>")
    endif()
    if(i LESS dernier)
      math(EXPR j "${i} + 1")
      list(GET pages ${j} apres)
      titre_de(${SOURCE}/${langue}/${apres}.html t)
      string(APPEND nav " · <a rel=\"next\" href=\"${apres}.html\">${t} →</a>")
    endif()
    string(APPEND nav
      " <span class=\"langue\"><a hreflang=\"${autre}\" href=\"../${autre}/${page}.html\">${${langue}_autre}</a></span>")
    file(WRITE ${DEST}/${langue}/${page}.html
"<!DOCTYPE html>
<html lang=\"${langue}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${titre} — ${${langue}_guide}</title>
<link rel=\"stylesheet\" href=\"../style.css\">
</head>
<body>
<nav class=\"haut\">${nav}</nav>
<main>
${corps}</main>
<nav class=\"bas\">${nav}</nav>
</body>
</html>
")
  endforeach()
endforeach()
file(COPY ${SOURCE}/style.css DESTINATION ${DEST})
file(COPY ${SOURCE}/images DESTINATION ${DEST})
file(COPY ${SOURCE}/html DESTINATION ${DEST})
