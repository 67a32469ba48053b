# Makes every download of a release (cmake -P, run by the dist preset's
# build): the page, then the amd64 and arm64 Debian packages and the Windows
# ZIP with it, each by its own preset in a folder of BUILDS_DIR (so that no
# developer's build folder changes), none building its tests. Then DIST_DIR
# holds the downloads, named with VERSION, and SHA256SUMS over them
# (sha256sum -c SHA256SUMS checks them), in place of an earlier release's.
#
#   cmake -DSOURCE_DIR=... -DBUILDS_DIR=... -DDIST_DIR=... -DVERSION=... -P make_dist.cmake
foreach(variable IN ITEMS SOURCE_DIR BUILDS_DIR DIST_DIR VERSION)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make_dist.cmake needs -D${variable}=...")
    endif()
endforeach()

# run(COMMAND...): in the source folder, where the presets are; any failure
# ends the release.
function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Emscripten's build needs the environment its configure preset gives
# (emcc's Python), which a build of another folder than the preset's own
# does not get: read from the presets, so it is written only there.
file(READ ${SOURCE_DIR}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${index} name)
    if(name STREQUAL "emscripten")
        string(JSON environment GET "${presets}" configurePresets ${index} environment)
        string(JSON variables LENGTH "${environment}")
        math(EXPR last_variable "${variables} - 1")
        foreach(variable_index RANGE ${last_variable})
            string(JSON variable MEMBER "${environment}" ${variable_index})
            string(JSON value GET "${environment}" ${variable})
            set(ENV{${variable}} "${value}")
        endforeach()
    endif()
endforeach()

set(page ${BUILDS_DIR}/page/palconv.html)
message(STATUS "dist: the page")
run(${CMAKE_COMMAND} --preset page -B ${BUILDS_DIR}/page)
run(${CMAKE_COMMAND} --build ${BUILDS_DIR}/page)
foreach(preset IN ITEMS package arm64 windows)
    message(STATUS "dist: ${preset}, with the page")
    run(${CMAKE_COMMAND} --preset ${preset} -B ${BUILDS_DIR}/${preset} -DBUILD_TESTING=OFF -DPALCONV_PAGE=${page})
    run(${CMAKE_COMMAND} --build ${BUILDS_DIR}/${preset})
    execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config CPackConfig.cmake
                    WORKING_DIRECTORY ${BUILDS_DIR}/${preset} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(downloads
    ${BUILDS_DIR}/package/palconv_${VERSION}_amd64.deb
    ${BUILDS_DIR}/arm64/palconv_${VERSION}_arm64.deb
    ${BUILDS_DIR}/windows/palconv-${VERSION}-windows-x86_64.zip)
# Only an earlier release's downloads are removed from DIST_DIR, whatever
# else it holds.
file(GLOB earlier ${DIST_DIR}/palconv_*.deb ${DIST_DIR}/palconv-*.zip ${DIST_DIR}/palconv-*.html ${DIST_DIR}/SHA256SUMS)
if(earlier)
    file(REMOVE ${earlier})
endif()
file(MAKE_DIRECTORY ${DIST_DIR})
set(names "")
foreach(download IN LISTS downloads)
    if(NOT EXISTS ${download})
        message(FATAL_ERROR "dist: ${download} was not made")
    endif()
    file(COPY ${download} DESTINATION ${DIST_DIR})
    get_filename_component(name ${download} NAME)
    list(APPEND names ${name})
endforeach()
file(COPY_FILE ${page} ${DIST_DIR}/palconv-${VERSION}.html)
list(APPEND names palconv-${VERSION}.html)

set(sums "")
list(SORT names)
foreach(name IN LISTS names)
    file(SHA256 ${DIST_DIR}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST_DIR}/SHA256SUMS "${sums}")
list(JOIN names ", " listed)
message(STATUS "dist: ${DIST_DIR} holds ${listed} and SHA256SUMS")
