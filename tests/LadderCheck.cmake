# The game's folders are a ladder, app -> comforts -> meta -> progression -> battle -> engine:
# a file may include headers of its own folder and of the folders below it, never above. The
# tests of a folder keep to the same rule (tests/battle reaches no wallet), and the fixture all
# tests share (tests/support) stands on the engine alone. Run as
#   cmake -DSOURCE_DIR=<tree> -P tests/LadderCheck.cmake
# it lists every include that points up the ladder and fails when there is one.
set(LADDER engine battle progression meta comforts app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "give -DSOURCE_DIR=<the source tree>")
endif()

set(violations "")
foreach(rank RANGE 0 5)
    list(GET LADDER ${rank} folder)
    set(folders ${folder} tests/${folder})
    if(folder STREQUAL engine)
        list(APPEND folders tests/support)
    endif()
    set(patterns "")
    foreach(f IN LISTS folders)
        list(APPEND patterns ${SOURCE_DIR}/${f}/*.h ${SOURCE_DIR}/${f}/*.cpp)
    endforeach()
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${patterns})
    foreach(file IN LISTS files)
        file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([a-z]+)/.*$" "\\1" target "${line}")
            list(FIND LADDER ${target} targetRank)
            if(targetRank GREATER rank)
                string(STRIP "${line}" line)
                list(APPEND violations "${file} (${folder}): ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " listed)
    message(FATAL_ERROR "includes that point up the ladder "
                        "(app -> comforts -> meta -> progression -> battle -> engine):\n  ${listed}")
endif()
