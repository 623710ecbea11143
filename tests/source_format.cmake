# SPDX-License-Identifier: GPL-3.0-or-later
# Checks every C++ source of the checkout at ROOT against its .clang-format with CLANG_FORMAT,
# changing nothing: fails with clang-format's report of each line that would change.
set(folders batch bench cli core edge export flight fuzz geodesy picture solver tests typed ui web windows)
set(files "")
foreach(folder ${folders})
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
    list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ files found under ${ROOT}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${report}\nThese files are not laid out as .clang-format says: run clang-format -i on them.")
endif()
message(STATUS "${count} files laid out as .clang-format says")
