# The dist preset's build: no tools of its own, only the target that makes
# every download of a release (cmake/make_dist.cmake), run at each build.
set(PALCONV_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist CACHE PATH "Where a release's downloads are collected")
add_custom_target(dist ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILDS_DIR=${CMAKE_BINARY_DIR}
            -DDIST_DIR=${PALCONV_DIST_DIR} -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/make_dist.cmake
    USES_TERMINAL
    COMMENT "Making palconv ${PROJECT_VERSION}'s downloads in ${PALCONV_DIST_DIR}")
