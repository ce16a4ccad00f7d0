# The Debian package, made by CPack from this build folder (scripts/package): no second build,
# the version comes from project(), and dpkg-shlibdeps computes the library dependencies.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvora")
set(CPACK_PACKAGE_CONTACT "${KELVORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "declaration of tax on income from renting out real estate")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kelvora prepares, checks, prints, stores encrypted and electronically sends\n"
  "the annual declaration of tax on income from renting out real estate to the\n"
  "tax administration. Everything the user sees is Persian and right-to-left.\n"
  "\n"
  "The package holds the program with windows (kelvora), a command-line tool\n"
  "for declaration files (kelvora-cli) and a local training stand-in for the\n"
  "administration's services (kelvora-sandbox).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELVORA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: the Persian fonts the windows and the
# printed declaration name, Qt's Persian texts and its window-system plugins, and the PKCS #11
# proxy module of the default settings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, qt6-translations-l10n, qt6-qpa-plugins, p11-kit, p11-kit-modules")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
