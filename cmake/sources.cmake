# SPDX-License-Identifier: GPL-3.0-or-later
# The source files of the libraries that link the standard library only, relative to the
# checkout's root: the native build and the WebAssembly build (web/) both compile them from
# these lists, so a file added to or split out of the engine reaches both.

# The numeric engine: geodesy, the typed-text reader and solver.
set(VANTOREL_ENGINE_SOURCES
    geodesy/leading_number.cpp
    geodesy/coord_text.cpp
    geodesy/sphere.cpp
    geodesy/rotation.cpp
    typed/typed_chars.cpp
    typed/typed_numbers.cpp
    typed/typed_position.cpp
    solver/whole_second.cpp
    solver/line_solution.cpp
    solver/line_shapes.cpp
    solver/line_messages.cpp
)

# Flight logs: the IGC reader, the crossing rule, the line files and the check's settings
# (which read their heights as the export does, so that these link the export's sources too).
set(VANTOREL_FLIGHT_SOURCES
    flight/igc_reader.cpp
    flight/crossing.cpp
    flight/line_file.cpp
    flight/check_settings.cpp
)

# The table of flight logs checked, one CSV row per flight (on the CSV writer).
set(VANTOREL_CHECK_TABLE_SOURCES
    flight/check_table.cpp
)

# The JSON and XML writers.
set(VANTOREL_TEXT_WRITER_SOURCES
    export/json_number.cpp
    export/json_writer.cpp
    export/xml_writer.cpp
)

# Every file's bytes: the keyword file, OpenAir, GeoJSON, KML, GPX, CUP, the table of formats,
# a contest's lines in one file and a line added to an airspace file.
set(VANTOREL_EXPORT_SOURCES
    export/airspace_file.cpp
    export/airspace_merge.cpp
    export/airspace_text.cpp
    export/keyword_blocks.cpp
    export/openair_blocks.cpp
    export/contest_file.cpp
    export/format_pieces.cpp
    export/formats.cpp
    export/formats/cup.cpp
    export/formats/geojson.cpp
    export/formats/gpx.cpp
    export/formats/keyword_file.cpp
    export/formats/kml.cpp
    export/formats/openair.cpp
    export/latin1.cpp
    export/line_name.cpp
    export/number_text.cpp
    export/text_positions.cpp
)

# The CSV reader and writer, alone, so that a fuzzer can drive the reader.
set(VANTOREL_CSV_SOURCES
    batch/csv.cpp
)

# The batches' front (the input, the byte order mark, the header, a row's shape), the batch
# that solves every row, and the output forms of a solved line (plain, JSON, the batch's CSV).
set(VANTOREL_BATCH_SOURCES
    batch/batch_reader.cpp
    batch/solve_batch.cpp
    batch/line_output.cpp
)

# The contest's rows of export --batch: every row read, solved and written into one file, for
# the command line and the page alike.
set(VANTOREL_CONTEST_SOURCES
    batch/contest_rows.cpp
)

# The picture of a line, described once (its geometry, its words, the widths of its font's
# characters, the shapes it is drawn with), and written as SVG; the command line's and the
# window's PNG paint the same drawing with Qt (picture/line_picture.cpp).
set(VANTOREL_PICTURE_SOURCES
    picture/picture_geometry.cpp
    picture/picture_texts.cpp
    picture/font_widths.cpp
    picture/drawing.cpp
    picture/line_drawing.cpp
    picture/svg_drawing.cpp
    picture/line_svg.cpp
    picture/world_outline.cpp
)

# The picture of flight logs checked against a line: the same drawing, with the flight sources.
set(VANTOREL_CHECK_PICTURE_SOURCES
    picture/check_drawing.cpp
)

# `out` set to the source that the build makes in `binary_dir` from the world's outline
# (third_party/world-atlas) under the checkout at `root`, for VANTOREL_PICTURE_SOURCES: made
# by CMake itself, so that every build (native, MinGW, emscripten) makes it the same way.
function(vantorel_world_outline_source out root binary_dir)
    set(input ${root}/third_party/world-atlas/countries-110m.json)
    set(output ${binary_dir}/world_outline_data.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P ${root}/cmake/world_outline.cmake
        DEPENDS ${input} ${root}/cmake/world_outline.cmake
        COMMENT "The world's outline from world-atlas" VERBATIM)
    set(${out} ${output} PARENT_SCOPE)
endfunction()

# `out` set to the files of `list` (one of the lists above) under the checkout at `root`.
function(vantorel_sources_under out root list)
    list(TRANSFORM ${list} PREPEND "${root}/" OUTPUT_VARIABLE files)
    set(${out} ${files} PARENT_SCOPE)
endfunction()
