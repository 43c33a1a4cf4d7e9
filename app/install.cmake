# Installing the game for the desktop (`cmake --install`) and its Debian package (`cpack`):
# the program, its desktop entry, its icon in the theme's sizes, the AppStream metadata and
# the manual page. The icons are drawn at build time by the game's own picture code.
include(GNUInstallDirs)
set(QUENLOW_APP_ID example.quenlow.Solitaire)
set(QUENLOW_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/app/desktop)

add_executable(make_icons ${CMAKE_SOURCE_DIR}/tools/make_icons.cpp)
target_link_libraries(make_icons PRIVATE quenlow_game)
set(QUENLOW_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(
  OUTPUT ${QUENLOW_ICON_DIR}/512x512/apps/${QUENLOW_APP_ID}.png
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_icons> ${QUENLOW_ICON_DIR} ${QUENLOW_APP_ID}
  DEPENDS make_icons
  COMMENT "Drawing the application icons")
add_custom_target(quenlow_icons ALL DEPENDS ${QUENLOW_ICON_DIR}/512x512/apps/${QUENLOW_APP_ID}.png)

install(TARGETS quenlow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUENLOW_DESKTOP_DIR}/${QUENLOW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUENLOW_DESKTOP_DIR}/${QUENLOW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUENLOW_DESKTOP_DIR}/quenlow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(DIRECTORY ${QUENLOW_ICON_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME quenlow)
set(CPACK_PACKAGE_VENDOR "The Quenlow developers")
set(CPACK_PACKAGE_CONTACT "support@quenlow.example")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Solitaire card game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quenlow.example/")
set(CPACK_PACKAGE_DESCRIPTION "Build the four foundations up by suit from the ace to the king: draw one or three, Vegas scoring, time attack, winnable deals, hints, undo and auto-finish, played with the mouse, by touch or with the keyboard.")
# The program is built with debugging information; the package does without it.
set(CPACK_STRIP_FILES ON)
# The libraries come from the program's own links; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
