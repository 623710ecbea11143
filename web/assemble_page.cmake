# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page together in DIST: the page's files with @VERSION@, @CACHE_NAME@,
# @WHAT_YOU_CAN_TYPE@ and @OFFLINE_FILES@ filled in, the module, and the icons. The cache that
# keeps the page offline is named by the version and by a digest of every file it keeps, so
# a new release (or any changed file) replaces it.
#
# cmake -DSOURCE=web/page -DDIST=dist -DVERSION=0.1.0 -DHELP=help.html -DMODULE=dir -DICON=icon.svg
#       -DICON_PNGS="a.png;b.png" -DFILES="index.html;..." -P assemble_page.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/icons)
file(READ ${HELP} help)

file(COPY ${MODULE}/vantorel-engine.js ${MODULE}/vantorel-engine.wasm DESTINATION ${DIST})
file(COPY_FILE ${ICON} ${DIST}/icons/icon.svg)
set(offline "./" vantorel-engine.js vantorel-engine.wasm icons/icon.svg)
foreach(png ${ICON_PNGS})
    cmake_path(GET png FILENAME name)
    file(COPY_FILE ${png} ${DIST}/icons/${name})
    list(APPEND offline icons/${name})
endforeach()

foreach(name ${FILES})
    file(READ ${SOURCE}/${name} text)
    string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
    string(REPLACE "@WHAT_YOU_CAN_TYPE@" "${help}" text "${text}")
    file(WRITE ${DIST}/${name} "${text}")
    if(NOT name STREQUAL "sw.js")
        list(APPEND offline ${name})
    endif()
endforeach()

# The digest of everything the cache keeps, in a fixed order.
set(digests "")
foreach(name ${offline})
    if(NOT name STREQUAL "./")
        file(SHA256 ${DIST}/${name} digest)
        string(APPEND digests "${name} ${digest}\n")
    endif()
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)

set(list "")
foreach(name ${offline})
    string(APPEND list "    \"${name}\",\n")
endforeach()
file(READ ${DIST}/sw.js text)
string(REPLACE "@CACHE_NAME@" "vantorel-${VERSION}-${digest}" text "${text}")
string(REPLACE "@OFFLINE_FILES@" "${list}" text "${text}")
file(WRITE ${DIST}/sw.js "${text}")
