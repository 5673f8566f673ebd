# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each generator: the .deb alone takes the lintian
# component (the overrides of packaging/*.lintian) besides the rest.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 kv_build)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${kv_build}" kelvora lintian /)
endif()
