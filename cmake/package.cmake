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
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ DEB)
endif()

# Debian: Depends come from the libraries the binary links (dpkg-shlibdeps,
# package dpkg-dev); the C++ runtime is linked in, so that is libc alone.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
