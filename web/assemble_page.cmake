# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the page together in DIST: the page's files with @VERSION@, @BUILD@, @CACHE_NAME@,
# @HELP@ and @OFFLINE_FILES@ filled in, the engine's texts from TEXTS (page_texts.js: each
# field's caption as @CAPTION_Elat1@ and so on, the sample line's inputs as @SAMPLE_LAT@,
# @SAMPLE_LON@, @SAMPLE_HEADING@ and @SAMPLE_LENGTH@, the export's questions and offered answers
# as @PROMPT_FileName@ and @OFFERED_FileName@ and so on, and the whole of them as @PAGE_TEXTS@
# for app.js), the module, and the icons. The build is named by a digest of every file but the
# page itself: the page asks for its scripts, its style and the
# module with that name in their addresses, so that a page of one build never runs with the
# files of another. The cache that keeps the page offline is named by the version and by a
# digest of every file it keeps, so a new release (or any changed file) replaces it.
#
# cmake -DSOURCE=web/page -DDIST=dist -DVERSION=0.1.0 -DHELP=help.html -DMODULE=dir
#       -DTEXTS=page-texts.json -DICON=icon.svg
#       -DICON_PNGS="a.png;b.png" -DFILES="index.html;..." -DNODE=node -DTERSER=terser
#       -P assemble_page.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST}/icons)
file(READ ${HELP} help)

# The engine's texts, as HTML text and attribute values.
file(READ ${TEXTS} page_texts)
string(STRIP "${page_texts}" page_texts)
function(html_escaped out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
# Each field's caption, and the sample line's inputs (the page starts with endpoint 1 given).
function(fill_engine_texts out text)
    string(JSON field_count LENGTH "${page_texts}" fields)
    math(EXPR last "${field_count} - 1")
    foreach(i RANGE ${last})
        string(JSON name GET "${page_texts}" fields ${i})
        string(JSON caption GET "${page_texts}" captions ${name})
        html_escaped(caption "${caption}")
        string(REPLACE "@CAPTION_${name}@" "${caption}" text "${text}")
    endforeach()
    foreach(entry "SAMPLE_LAT samples endpoint 0" "SAMPLE_LON samples endpoint 1" "SAMPLE_HEADING sampleHeading"
            "SAMPLE_LENGTH sampleLength")
        separate_arguments(entry UNIX_COMMAND "${entry}")
        list(POP_FRONT entry name)
        string(JSON value GET "${page_texts}" ${entry})
        html_escaped(value "${value}")
        string(REPLACE "@${name}@" "${value}" text "${text}")
    endforeach()
    # The export's questions and the answers they offer, by the page's field names.
    foreach(entry "PROMPT prompts" "OFFERED offered")
        separate_arguments(entry UNIX_COMMAND "${entry}")
        list(GET entry 0 placeholder)
        list(GET entry 1 group)
        string(JSON count LENGTH "${page_texts}" ${group})
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON name MEMBER "${page_texts}" ${group} ${i})
            string(JSON value GET "${page_texts}" ${group} ${name})
            html_escaped(value "${value}")
            string(REPLACE "@${placeholder}_${name}@" "${value}" text "${text}")
        endforeach()
    endforeach()
    string(REPLACE "@PAGE_TEXTS@" "${page_texts}" text "${text}")
    if(text MATCHES "@(CAPTION|SAMPLE|PROMPT|OFFERED)_[A-Za-z0-9_]*@")
        message(FATAL_ERROR "${CMAKE_MATCH_0} is no text of the engine's")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A script as a web host sends it: without its comments (but for its licence's line) and its
# layout, its local names short (terser: Debian's, from the /usr/share/nodejs it runs among).
set(ENV{NODE_PATH} "/usr/share/nodejs")
function(minify name)
    execute_process(COMMAND ${NODE} ${TERSER} ${DIST}/${name} --compress --mangle
        --comments /SPDX-License-Identifier/ --output ${DIST}/${name}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "terser could not write ${name}")
    endif()
endfunction()

file(COPY ${MODULE}/vantorel-engine.js ${MODULE}/vantorel-engine.wasm DESTINATION ${DIST})
minify(vantorel-engine.js)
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
    fill_engine_texts(text "${text}")
    file(WRITE ${DIST}/${name} "${text}")
    if(name MATCHES "\\.js$" AND NOT name STREQUAL "sw.js")
        minify(${name})
    endif()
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
minify(sw.js)
