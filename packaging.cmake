# SPDX-License-Identifier: GPL-2.0-or-later
# Installation (cmake --install, make install) and the Debian package (cpack, make deb).
#
#   PREFIX/bin/kepsrv, PREFIX/bin/satdat
#   with KEPSRV_FBB_LAYOUT (the package): kepsrv in the server folder of Debian's fbb package,
#     PREFIX/lib/TRIPLET/fbb/server, with PREFIX/bin/kepsrv a link to it; beside it the links
#     KEPSRV.CFG and KEPSRV.HLP to /etc/kepsrv/ (configuration files of the package) and
#     KEPSRV.LOG to /var/log/kepsrv/ (made by postinst, rotated by /etc/logrotate.d/kepsrv)
#   PREFIX/share/man/man1/kepsrv.1.gz, satdat.1.gz
#   PREFIX/share/doc/kepsrv/README.md, copyright, changelog.gz and examples/ (keps, the
#     amateur satellites in OMM form, KEPSRV.CFG, KEPSRV.HLP, a message)
#   PREFIX/share/lintian/overrides/kepsrv
include(GNUInstallDirs)

option(KEPSRV_FBB_LAYOUT "Install kepsrv into the server folder of Debian's fbb package" OFF)
if(KEPSRV_FBB_LAYOUT)
  # FBB's own package keeps its servers in its multiarch library folder.
  set(triplet ${CMAKE_LIBRARY_ARCHITECTURE})
  if(NOT triplet)
    execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE triplet
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(fbb_server_dir lib/${triplet}/fbb/server)
  set(KEPSRV_FBB_SERVER_DIR /usr/${fbb_server_dir})
  install(TARGETS kepsrv RUNTIME DESTINATION ${fbb_server_dir})
  install(TARGETS satdat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(links ${PROJECT_BINARY_DIR}/fbb-links)
  file(MAKE_DIRECTORY ${links}/bin ${links}/server)
  file(CREATE_LINK ../${fbb_server_dir}/kepsrv ${links}/bin/kepsrv SYMBOLIC)
  foreach(name KEPSRV.CFG KEPSRV.HLP)
    file(CREATE_LINK /etc/kepsrv/${name} ${links}/server/${name} SYMBOLIC)
  endforeach()
  file(CREATE_LINK /var/log/kepsrv/KEPSRV.LOG ${links}/server/KEPSRV.LOG SYMBOLIC)
  install(FILES ${links}/bin/kepsrv DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${links}/server/KEPSRV.CFG ${links}/server/KEPSRV.HLP ${links}/server/KEPSRV.LOG
          DESTINATION ${fbb_server_dir})
  install(FILES examples/fbb/KEPSRV.CFG examples/KEPSRV.HLP DESTINATION /etc/kepsrv)
  install(FILES debian/logrotate DESTINATION /etc/logrotate.d RENAME kepsrv)
  foreach(script postinst postrm)
    configure_file(debian/${script}.in ${PROJECT_BINARY_DIR}/debian/${script} @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/debian/conffiles
      ${PROJECT_BINARY_DIR}/debian/postinst ${PROJECT_BINARY_DIR}/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The configuration files lie outside the prefix: the package is staged through DESTDIR.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
else()
  install(TARGETS kepsrv satdat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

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
  examples/AMATEUR.XML
  examples/KEPS.TXT
  examples/KEPSRV.CFG
  examples/KEPSRV.HLP
  examples/MESSAGE.TXT
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/fbb/KEPSRV.CFG DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/fbb)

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
