# The Debian package (scripts/package): what the install rules put under /usr,
# with its run-time dependencies read off the programs by dpkg-shlibdeps and
# the data and plugins they load at run time named here. No maintainer
# scripts: the triggers of shared-mime-info, desktop-file-utils and
# hicolor-icon-theme refresh the MIME, desktop and icon caches when the
# package's files come and go.
set(GLIFORA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# Who answers for the package and where the project lives. No maintainer has
# been named yet: the default says so, and a release sets the real one
# (cmake -DGLIFORA_MAINTAINER="Name <address>").
set(GLIFORA_MAINTAINER "Glifora maintainers (placeholder, to be named at release) <maintainers@glifora.ardenmoor.com>"
  CACHE STRING "The package's Maintainer field and changelog signature")
set(GLIFORA_HOMEPAGE "https://glifora.ardenmoor.com/")

# The licence, the changelog and the manual pages Debian asks every package
# to carry; the compressed files have no time stamp, so that equal sources
# give equal packages.
set(GLIFORA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/glifora)
install(FILES ${GLIFORA_PACKAGING}/copyright DESTINATION ${GLIFORA_DOCDIR})
configure_file(${GLIFORA_PACKAGING}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(GLIFORA_COMPRESSED)
# glifora_install_compressed(FILE DESTINATION): FILE.gz installed in DESTINATION.
function(glifora_install_compressed file destination)
  cmake_path(GET file FILENAME name)
  set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND gzip -9nc ${file} > ${out}
    DEPENDS ${file}
    VERBATIM)
  set(GLIFORA_COMPRESSED ${GLIFORA_COMPRESSED} ${out} PARENT_SCOPE)
  install(FILES ${out} DESTINATION ${destination})
endfunction()
glifora_install_compressed(${CMAKE_BINARY_DIR}/packaging/changelog ${GLIFORA_DOCDIR})
glifora_install_compressed(${GLIFORA_PACKAGING}/glifora.1 ${CMAKE_INSTALL_MANDIR}/man1)
glifora_install_compressed(${GLIFORA_PACKAGING}/glifora-cli.1 ${CMAKE_INSTALL_MANDIR}/man1)
add_custom_target(glifora_package_docs ALL DEPENDS ${GLIFORA_COMPRESSED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glifora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Glifora")
set(CPACK_PACKAGE_CONTACT "${GLIFORA_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${GLIFORA_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${GLIFORA_PACKAGING}/copyright)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "font manager for large font libraries")
set(CPACK_PACKAGE_DESCRIPTION [[
Glifora indexes the font files in the folders you name, without moving
them, and activates and deactivates faces for your login session without
installing them. It reads the fonts that PDF, EPS, Illustrator, Photoshop
and InDesign documents use and activates them, opening such documents
with their fonts in place; it finds the library faces that look like the
lettering in a picture, reading the text with Tesseract.

The package holds the desktop program, glifora, and the command-line
program, glifora-cli.]])
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to dpkg-shlibdeps: the recogniser's English
# and Turkish data, and the GdkPixbuf loaders the finder reads WebP, HEIF and AVIF
# pictures with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "tesseract-ocr-eng, tesseract-ocr-tur, webp-pixbuf-loader, heif-gdk-pixbuf, libavif-gdk-pixbuf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The install rules run staged (DESTDIR set), which keeps them from building
# desktop caches inside the package.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
include(CPack)
