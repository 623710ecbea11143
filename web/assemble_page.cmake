# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page together in DIST: the page's files with @VERSION@, @BUILD@, @CACHE_NAME@,
# @HELP@ and @OFFLINE_FILES@ filled in, the module, and the icons. The build is named by a
# digest of every file but the page itself: the page asks for its scripts, its style and the
# module with that name in their addresses, so that a page of one build never runs with the
# files of another. The cache that keeps the page offline is named by the version and by a
# digest of every file it keeps, so a new release (or any changed file) replaces it.
#
# cmake -DSOURCE=web/page -DDIST=dist -DVERSION=0.1.0 -DHELP=help.html -DMODULE=dir -DICON=icon.svg
#       -DICON_PNGS="a.png;b.png" -DFILES="index.html;..." -P assemble_page.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/icons)
file(READ ${HELP} help)

file(COPY ${MODULE}/vantorel-engine.js ${MODULE}/vantorel-engine.wasm DESTINATION ${DIST})
file(COPY_FILE ${ICON} ${DIST}/icons/icon.svg)
set(built vantorel-engine.js vantorel-engine.wasm)
set(kept icons/icon.svg)
foreach(png ${ICON_PNGS})
    cmake_path(GET png FILENAME name)
    file(COPY_FILE ${png} ${DIST}/icons/${name})
    list(APPEND kept icons/${name})
endforeach()

foreach(name ${FILES})
    file(READ ${SOURCE}/${name} text)
    string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
    string(REPLACE "@HELP@" "${help}" text "${text}")
    file(WRITE ${DIST}/${name} "${text}")
    if(name MATCHES "\\.(js|css)$" AND NOT name STREQUAL "sw.js")
        list(APPEND built ${name})
    elseif(NOT name MATCHES "^(sw\\.js|index\\.html)$")
        list(APPEND kept ${name})
    endif()
endforeach()

# The digest of the named files, in a fixed order: 12 hexadecimal digits.
function(digest_of out)
    set(digests "")
    foreach(name ${ARGN})
        file(SHA256 ${DIST}/${name} digest)
        string(APPEND digests "${name} ${digest}\n")
    endforeach()
    string(SHA256 digest "${digests}")
    string(SUBSTRING ${digest} 0 12 digest)
    set(${out} ${digest} PARENT_SCOPE)
endfunction()

digest_of(build ${built} ${kept})
file(READ ${DIST}/index.html text)
string(REPLACE "@BUILD@" "${build}" text "${text}")
file(WRITE ${DIST}/index.html "${text}")
digest_of(digest ${built} ${kept} index.html)

set(list "    \"./\",\n    \"index.html\",\n")
foreach(name ${built})
    string(APPEND list "    \"${name}?v=${build}\",\n")
endforeach()
foreach(name ${kept})
    string(APPEND list "    \"${name}\",\n")
endforeach()
file(READ ${DIST}/sw.js text)
string(REPLACE "@CACHE_NAME@" "vantorel-${VERSION}-${digest}" text "${text}")
string(REPLACE "@BUILD@" "${build}" text "${text}")
string(REPLACE "@OFFLINE_FILES@" "${list}" text "${text}")
file(WRITE ${DIST}/sw.js "${text}")
