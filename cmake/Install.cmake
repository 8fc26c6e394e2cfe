# Installation: the program, its desktop launcher, icons and AppStream data,
# in the places a freedesktop.org desktop looks for them.
include(GNUInstallDirs)

set(TEMPIX_APP_ID io.github.tempix.Tempix)
set(TEMPIX_ICON_SIZES 16 22 24 32 48 64 128 256)

if(TARGET tempix)
    # The installed program is always stripped, even from a build with debug
    # information: the build tree keeps the unstripped one for debugging.
    install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
    install(TARGETS tempix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TEMPIX_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/${TEMPIX_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tempix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TEMPIX_APP_ID}.svg)
foreach(size IN LISTS TEMPIX_ICON_SIZES)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tempix-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TEMPIX_APP_ID}.png)
endforeach()

# Installs into a throw-away prefix and lets the desktop's own validators
# judge the launcher and the AppStream file that land there.
if(TEMPIX_BUILD_TESTS AND TARGET tempix)
    string(REPLACE ";" " " sizes "${TEMPIX_ICON_SIZES}")
    add_test(NAME install.validate
             COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/check_install.sh ${CMAKE_BINARY_DIR} ${TEMPIX_APP_ID}
                     "${sizes}")
    set_tests_properties(install.validate PROPERTIES TIMEOUT 120)
endif()
