# SPDX-License-Identifier: GPL-2.0-or-later
# Installation (cmake --install, make install), and what goes where in the Debian package
# (debian/rules installs through these rules with KEPSRV_FBB_LAYOUT on):
#
#   PREFIX/bin/kepsrv, PREFIX/bin/satdat
#   with KEPSRV_FBB_LAYOUT (the package): kepsrv in the server folder of Debian's fbb package,
#     PREFIX/lib/TRIPLET/fbb/server, with PREFIX/bin/kepsrv a link to it; beside it the links
#     KEPSRV.CFG and KEPSRV.HLP to /etc/kepsrv/ (configuration files of the package) and
#     KEPSRV.LOG to /var/log/kepsrv/ (made by the postinst, rotated by
#     /etc/logrotate.d/kepsrv); the update job PREFIX/libexec/kepsrv/kepsrv-update and its
#     /etc/kepsrv/update.conf (debhelper adds the logrotate file, the systemd units, the
#     copyright, the changelog and the lintian overrides from debian/)
#   PREFIX/share/man/man1/kepsrv.1.gz, satdat.1.gz
#   PREFIX/share/kepsrv/AMATEUR.XML: the element sets of kepsrv --setup's first database
#   PREFIX/share/doc/kepsrv/README.md and examples/ (keps, the amateur satellites in OMM
#     form, KEPSRV.CFG, KEPSRV.HLP, a message); without KEPSRV_FBB_LAYOUT also copyright and
#     changelog.gz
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
  install(FILES examples/fbb/KEPSRV.CFG examples/KEPSRV.HLP debian/update.conf
          DESTINATION /etc/kepsrv)
  # The update job takes a relative database name from the server folder, where kepsrv runs.
  configure_file(debian/kepsrv-update.in ${PROJECT_BINARY_DIR}/kepsrv-update @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/kepsrv-update
          DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kepsrv)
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
set(compressed_docs ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(NOT KEPSRV_FBB_LAYOUT)
  # The changelog, compressed the same way, under the name Debian gives a native package's;
  # in the package, debhelper installs both from debian/.
  set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${KEPSRV_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
    VERBATIM)
  list(APPEND compressed_docs ${changelog_gz})
  install(FILES debian/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES
  examples/AMATEUR.XML
  examples/KEPS.TXT
  examples/KEPSRV.CFG
  examples/KEPSRV.HLP
  examples/MESSAGE.TXT
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES examples/fbb/KEPSRV.CFG DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/fbb)
# The element sets kepsrv --setup builds the first database from (documentation may be left
# out of an installation; these may not).
install(FILES examples/AMATEUR.XML DESTINATION ${CMAKE_INSTALL_DATADIR}/kepsrv)
