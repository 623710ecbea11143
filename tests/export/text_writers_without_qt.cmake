# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when the text writers' library holds Qt: a Qt header included by one of its files,
# or a Qt symbol (Q... classes, qt_ functions) that its archive calls.
# cmake -DNM=nm -DARCHIVE=libvantorel_text_writers.a -DSOURCE_DIR=export -P text_writers_without_qt.cmake
cmake_minimum_required(VERSION 3.25)
set(files double_digits.h json_number.h json_number.cpp json_writer.h json_writer.cpp xml_writer.h xml_writer.cpp
    utf8_scan.h)
foreach(file IN LISTS files)
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "<Q[A-Za-z]*>|<Qt[A-Za-z]*/|\"Q[A-Za-z]*\"")
            message(FATAL_ERROR "${file} includes a Qt header: ${line}")
        endif()
        if(line MATCHES "\"export/([a-z0-9_]+\\.h)\"" AND NOT CMAKE_MATCH_1 IN_LIST files)
            message(FATAL_ERROR "${file} includes ${CMAKE_MATCH_1}, which is no file of the writers")
        endif()
    endforeach()
endforeach()

execute_process(COMMAND "${NM}" -C -u "${ARCHIVE}" OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${ARCHIVE}")
endif()
string(REGEX MATCHALL "[^\n]*(Q[A-Z][A-Za-z]*::|Q[A-Z][A-Za-z]*(<|\\(|&| const)|[ \t]qt_)[^\n]*" qt "${undefined}")
if(qt)
    list(JOIN qt "\n" qt)
    message(FATAL_ERROR "${ARCHIVE} calls Qt:\n${qt}")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]U [^\n]*" calls "${undefined}")
list(LENGTH calls count)
message(STATUS "${ARCHIVE}: ${count} undefined symbols, none of Qt")
