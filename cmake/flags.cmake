# SPDX-License-Identifier: GPL-3.0-or-later
# Compiler flags for every target: warnings, and floating point rounded as
# written, since the printed figures depend on every float and double step
# (no fused multiply-add, no fast-math). The evaluation asserts that no
# step keeps excess precision (FLT_EVAL_METHOD 0), which rules out x87.
# -Wshadow: the engine's globals have one-letter names (i, j, k, m, n, t),
# and a local of the same name would silently hide one.
if(MSVC)
  add_compile_options(/W4 /fp:precise /utf-8)
else()
  add_compile_options(-Wall -Wextra -Wshadow -ffp-contract=off)
endif()
