# SPDX-License-Identifier: GPL-3.0-or-later
# Run as a test when GoogleTest was not found at configure time: the unit
# tests were left out, so the test run fails here and says what to install.
message(FATAL_ERROR
  "GoogleTest was not found when this build was configured, so the unit tests "
  "were left out. Install it (Debian: libgtest-dev) and configure again.")
