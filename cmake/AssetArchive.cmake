# What the build adds to the assets, and the assets packed into one archive as a phone's
# package holds them.
#
# built-assets/ holds the files the game needs that do not live in the sources: the UI font,
# copied from the system's fonts package, which the game reads as "fonts/DejaVuSans.ttf" of the
# assets (the asset file system shows built-assets/ inside the assets folder). assets.zip is
# assets/ and built-assets/ together; ZADIZU_ASSETS=<build>/assets.zip plays from it.
set(ZADIZU_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Where the UI font is copied from")
set(built_assets ${CMAKE_BINARY_DIR}/built-assets)
set(built_files)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${built_assets}/fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZADIZU_FONT_DIR}/${font} ${built_assets}/fonts/${font}
    DEPENDS ${ZADIZU_FONT_DIR}/${font}
    COMMENT "Copying the UI font ${font} into the assets")
  list(APPEND built_files ${built_assets}/fonts/${font})
endforeach()

file(GLOB_RECURSE asset_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
file(GLOB asset_top RELATIVE ${CMAKE_SOURCE_DIR}/assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(stage ${CMAKE_BINARY_DIR}/assets-archive)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/assets.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${built_assets} ${stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/assets.zip --format=zip
          --mtime=2000-01-01 ${asset_top} fonts
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  DEPENDS ${asset_sources} ${built_files}
  COMMENT "Packing the assets into assets.zip")
# The font alone, which the game itself needs (and an install carries): `zadizu` depends on it.
add_custom_target(built_assets DEPENDS ${built_files})
add_custom_target(assets_archive ALL DEPENDS ${CMAKE_BINARY_DIR}/assets.zip ${built_files})
