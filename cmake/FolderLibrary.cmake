# Each folder of the game is one static library, and whoever links it sees that folder's
# headers and no others. The library's include root holds a single link named after the
# folder, so "battle/Turret.h" resolves for battle and for what links battle, while a header of
# a folder higher up the ladder is not found at all: an upward include fails to build.
function(shipguard_export_folder target folder)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
