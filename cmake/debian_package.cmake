# The Debian package (cpack -G DEB, or the package and arm64 presets):
# /usr/bin/palconv and /usr/bin/palslots, stripped, their manual pages, palslots' bash completion
# (/usr/share/bash-completion/completions/palslots), the copyright file in the
# machine-readable format, the changelog, and the lintian override for the
# static link. Everything carries the project's version. With PALCONV_PAGE,
# also the web page as /usr/share/palconv/palconv.html, its desktop entry
# (which opens it in the user's browser through sensible-browser) and icon.
set(PALCONV_DEB_MAINTAINER "palconv developers <palconv-devel@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

# The changelog's newest entry must be this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^palconv \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog begins \"${newest}\": its newest entry must be palconv (${PROJECT_VERSION})")
endif()

# Compressed as Debian wants them: gzip -9, without a name or time stamp.
find_program(GZIP gzip REQUIRED)
set(deb_dir ${CMAKE_BINARY_DIR}/deb)
add_custom_command(OUTPUT ${deb_dir}/palconv.1.gz ${deb_dir}/palslots.1.gz ${deb_dir}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${deb_dir}
    COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/palconv.1 > ${deb_dir}/palconv.1.gz
    COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/palslots.1 > ${deb_dir}/palslots.1.gz
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${deb_dir}/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/palconv.1 ${CMAKE_BINARY_DIR}/palslots.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(palconv_deb_files ALL
    DEPENDS ${deb_dir}/palconv.1.gz ${deb_dir}/palslots.1.gz ${deb_dir}/changelog.gz)

install(FILES ${deb_dir}/palconv.1.gz ${deb_dir}/palslots.1.gz DESTINATION share/man/man1)
install(FILES ${palslots_completion} DESTINATION share/bash-completion/completions RENAME palslots)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${deb_dir}/changelog.gz DESTINATION share/doc/palconv)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME palconv)
if(PALCONV_PAGE)
    install(FILES ${PALCONV_PAGE} DESTINATION share/palconv RENAME palconv.html)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/palconv.desktop DESTINATION share/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/palconv.svg DESTINATION share/icons/hicolor/scalable/apps)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS sensible-utils)
    set(page_description "
.
The package also holds the palconv web page, the same tools in one offline
HTML file (/usr/share/palconv/palconv.html), which the desktop's menu entry
opens in the web browser: all 16 slots as swatches, an editor of their
colors, art in any slot and downloads in every format.")
endif()

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PALCONV_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PALCONV_DEB_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert custom-palette slots to JASC-PAL palettes")
# The synopsis is the summary above; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "palconv takes one palette slot out of a Tessarune custom-palette file (up
to 16 slots of 16 colors, each stored as blue, green, red and a spare byte)
and writes it as a JASC-PAL palette of 256 colors with CR LF line ends, the
text format that paint programs and graphics tools read.
.
Its output bytes, messages and exit statuses are fixed, so that scripts can
convert thousands of palettes; it never changes its input, leaves no partial
palette behind and never reports a failure as success.
.
palslots works on the whole file: it shows every slot's colors, unpacks all
16 slots as palette files (JASC-PAL, GIMP, Photoshop, Paint.NET, hex or PNG)
and packs edited palettes back into a custom-palette file, replacing every
file it writes at once.${page_description}")
# Linked statically, it depends on no shared library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
# Stripped as dh_strip strips: every symbol, and the .comment and .note
# sections that nothing at run time reads.
foreach(command IN ITEMS palconv palslots)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all --remove-section=.comment --remove-section=.note
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${command}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
