# SPDX-License-Identifier: GPL-2.0-or-later
# Installation (cmake --install, make install) and the Debian package (cpack, make deb).
#
#   PREFIX/bin/kepsrv, PREFIX/bin/satdat
#   PREFIX/share/man/man1/kepsrv.1.gz, satdat.1.gz
#   PREFIX/share/doc/kepsrv/README.md, copyright, changelog.gz and examples/ (keps,
#     KEPSRV.CFG, KEPSRV.HLP, a message)
#   PREFIX/share/lintian/overrides/kepsrv
include(GNUInstallDirs)

install(TARGETS kepsrv satdat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages are installed compressed, as Debian keeps them; -n leaves out the time stamp
# so that two builds give the same bytes.
find_program(KEPSRV_GZIP gzip REQUIRED)
set(man_pages kepsrv.1 satdat.1)
set(compressed_pages "")
foreach(page ${man_pages})
  set(gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${KEPSRV_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/man/${page} > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND compressed_pages ${gz})
endforeach()
# The changelog, compressed the same way, under the name Debian gives a native package's.
set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${KEPSRV_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${compressed_pages} ${changelog_gz})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md debian/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kepsrv)
install(FILES
  examples/KEPS.TXT
  examples/KEPSRV.CFG
  examples/KEPSRV.HLP
  examples/MESSAGE.TXT
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kepsrv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satellite enquiry server for the FBB packet-radio BBS")
set(CPACK_PACKAGE_DESCRIPTION
  "KEPSRV answers messages to the FBB BBS that ask for the Keplerian elements of
satellites, in AMSAT verbose or NASA two-line form, from the BBS's satellite
database. satdat builds that database from NASA and AMSAT keps, shows it, and
converts the records of the BBS's 64-bit Linux updater.")
# The package's Maintainer field: whoever builds and hands out the package sets their own
# name and address (cmake -DKEPSRV_MAINTAINER="Name <address>").
set(KEPSRV_MAINTAINER "KEPSRV maintainers <kepsrv@example.org>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
set(CPACK_PACKAGE_CONTACT "${KEPSRV_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS fbb)
# The libraries the programs link (libc, libstdc++, libgcc) as dpkg-shlibdeps finds them,
# where it is installed; a minimal set otherwise.
find_program(KEPSRV_SHLIBDEPS dpkg-shlibdeps)
if(KEPSRV_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
