# SPDX-License-Identifier: GPL-3.0-or-later
# Packages made by CPack from an installed build: a .deb and a .tar.gz on
# Linux, a .zip of the cross-built Windows program.
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "kelvora maintainers")
set(CPACK_PACKAGE_CONTACT "kelvora maintainers <maintainers@users.noreply.c-seed-cfffb55b.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ranks equipment builds of a game character by damage per second")
set(CPACK_PACKAGE_DESCRIPTION [[
kelvora asks for a character's base attack values, the enemy's armour,
the on-hit values of three items and a build size, evaluates every build
of that many items from its table of 20 and lists them by average damage
per second. Its dialogue is in Chinese; pipes and files carry GBK unless
--encoding names another encoding.]])
set(CPACK_STRIP_FILES ON)

# ===== documents beside the program =====
# The copyright file: the project's paragraphs, then those of every
# library linked into the program. A library linked in statically adds its
# name to KV_STATIC_LIBS; packaging/copyright.d/NAME holds its paragraphs,
# and packaging/NAME.lintian the lintian override it needs, with the
# measured reason, if any. @KV_PROGRAM@ in them is the program's installed
# path, @KV_GPL_TEXT@ where the GPL's full text is to be found.
set(kv_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(kv_static ${KV_STATIC_LIBS})
if(KV_STATIC_RUNTIME)
  list(INSERT kv_static 0 gcc-runtime)
endif()
if(WIN32)
  # MinGW-w64 links its C runtime's start-up code and libraries into every
  # program, and (-static) the threads library where the C++ library's
  # thread model is posix.
  list(APPEND kv_static mingw-w64-runtime)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -v ERROR_VARIABLE kv_cc OUTPUT_QUIET)
  if(kv_cc MATCHES "Thread model: posix")
    list(APPEND kv_static winpthreads)
  endif()
  set(KV_PROGRAM bin/kelvora.exe)
  set(KV_GPL_TEXT "The complete text of the GNU General Public License version 3 is in\n COPYING, beside this file.")
else()
  set(KV_PROGRAM /usr/bin/kelvora)
  set(KV_GPL_TEXT "On Debian systems, the complete text of the GNU General Public License\n version 3 is in /usr/share/common-licenses/GPL-3.")
endif()
file(READ ${kv_pkg}/copyright kv_text)
set(kv_overrides "")
foreach(lib ${kv_static})
  if(NOT EXISTS ${kv_pkg}/copyright.d/${lib})
    message(FATAL_ERROR "${lib} is linked in statically, but packaging/copyright.d/${lib} "
      "gives no copyright and licence for it")
  endif()
  file(READ ${kv_pkg}/copyright.d/${lib} kv_part)
  string(APPEND kv_text "\n${kv_part}")
  if(EXISTS ${kv_pkg}/${lib}.lintian)
    file(READ ${kv_pkg}/${lib}.lintian kv_part)
    string(APPEND kv_overrides "${kv_part}")
  endif()
endforeach()
string(CONFIGURE "${kv_text}" kv_text @ONLY)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright "${kv_text}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The lintian overrides mean something only inside the .deb: they are a
# component that cmake --install and the other packages leave out, and
# that the DEB generator alone installs (cpack-deb.cmake).
if(kv_overrides)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides "${kv_overrides}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kelvora
    COMPONENT lintian EXCLUDE_FROM_ALL)
endif()
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-deb.cmake)

# Outside Windows: the manual page and the changelog compressed as Debian
# wants them (gzip -9n: no name or time inside). The Windows .zip carries
# the licence's text beside the program and the copyright file.
if(WIN32)
  install(FILES COPYING DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  find_program(KV_GZIP gzip)
  if(KV_GZIP)
    foreach(doc kelvora.1 packaging/changelog)
      get_filename_component(name ${doc} NAME)
      add_custom_command(OUTPUT ${name}.gz
        COMMAND sh -c "\"$1\" -9n < \"$2\" > \"$3\"" sh ${KV_GZIP} ${PROJECT_SOURCE_DIR}/${doc} ${name}.gz
        DEPENDS ${doc} VERBATIM)
    endforeach()
    add_custom_target(docs ALL DEPENDS kelvora.1.gz changelog.gz)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kelvora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  else()
    install(FILES kelvora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
endif()
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

# Debian: Depends come from the libraries the binary links (dpkg-shlibdeps,
# package dpkg-dev); the C++ runtime is linked in, so that is libc alone.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
