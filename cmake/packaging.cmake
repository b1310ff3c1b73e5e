# What `cmake --install` puts under the prefix, and the packages CPack makes of it
# (`cpack -G DEB` and `cpack -G TGZ` in a build directory):
#   bin/zadizu, share/zadizu/assets/ (with the UI font the build copies in), share/applications/zadizu.desktop,
#   share/icons/hicolor/{48x48,256x256}/apps/zadizu.png (installed by app/).
include(GNUInstallDirs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zadizu/assets)
# The renderer reads its font from the assets ("fonts/DejaVuSans.ttf"), not from a system path.
install(DIRECTORY ${CMAKE_BINARY_DIR}/built-assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zadizu/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zadizu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME zadizu)
set(CPACK_PACKAGE_VENDOR "The Zadizu developers")
set(CPACK_PACKAGE_CONTACT "The Zadizu developers <zadizu@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person horror game: a cat in a haunted supermarket at night")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "You are a cat locked in a haunted supermarket at night. Zadizu, an old woman, walks the aisles: "
       "she hears what you drop, sees you when you come close and searches where you hide. Survive five "
       "nights and find the way out.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGE_FILE_NAME "zadizu-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Libraries from dpkg-shlibdeps; the font the UI text is drawn with and the GL drivers by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri | libgl1")
include(CPack)
