# The browser build's libraries: static WebAssembly builds of SDL2 and its companions from
# scripts/web-libraries, found in its prefix. Their static-only packages name their targets
# <name>-static; the plain names the front end links are given to them here, before app/ looks.
find_package(SDL2 REQUIRED)
# SDL2_image reads PNG with its built-in stb decoder here, but its package file still asks for
# libpng whenever PNG is on; an empty target answers that question.
if(NOT TARGET PNG::PNG)
    add_library(PNG::PNG INTERFACE IMPORTED)
endif()
foreach(companion SDL2_image SDL2_ttf SDL2_mixer)
    find_package(${companion} REQUIRED)
    if(NOT TARGET ${companion}::${companion})
        add_library(${companion}::${companion} INTERFACE IMPORTED)
        set_target_properties(${companion}::${companion} PROPERTIES
            INTERFACE_LINK_LIBRARIES ${companion}::${companion}-static)
    endif()
endforeach()

# clang 14's coroutines come from <experimental/coroutine> here (engine/Coroutine.h).
# The warnings are chosen for g++; clang skips the ones it does not know.
# EM_ASM's JavaScript names its arguments $0, $1...
target_compile_options(shipguard_warnings INTERFACE -Wno-deprecated-experimental-coroutine
                       -Wno-unknown-warning-option -Wno-dollar-in-identifier-extension)
