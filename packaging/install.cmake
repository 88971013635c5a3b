# Installing like a desktop program: the binary, its content in the data folder
# (<prefix>/share/hushrun/content, where the game looks beside its binary), a desktop entry and
# the icon in three sizes, drawn by the game itself at build time. `cpack -G DEB` in the build
# folder turns the same install into a Debian package.
include(GNUInstallDirs)

install(TARGETS hushrun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/hushrun/content
        PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/hushrun.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(HUSHRUN_ICON_SIZES 48 128 256)
set(icon_files "")
foreach(size ${HUSHRUN_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}/hushrun.png)
    add_custom_command(OUTPUT ${icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND $<TARGET_FILE:hushrun> --write-icon ${icon} --icon-size ${size}
        DEPENDS hushrun
        COMMENT "Drawing the ${size} px icon")
    list(APPEND icon_files ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(hushrun_icons ALL DEPENDS ${icon_files})

set(CPACK_PACKAGE_NAME hushrun)
set(CPACK_PACKAGE_VENDOR "Hushrun")
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-finger stealth runner: sneak past guards and strike")
set(CPACK_PACKAGE_CONTACT "Hushrun developers <dev@hushrun.invalid>")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is read from the system's DejaVu folder; GL drivers for a window.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A single-player stealth action game: steer a runner with one finger past guards who\n patrol with vision cones, jump, climb, hide and strike. All art and sound is made\n in code.")
include(CPack)
