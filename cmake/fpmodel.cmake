# The printed figures depend on every float and double step being rounded
# as written: no fused multiply-add, no excess precision, no fast-math.
# Contraction is off on every compiler; on 32-bit x86 the x87 unit would
# keep intermediates in 80 bits, so arithmetic must go through SSE2.
include(CheckCXXSourceCompiles)

if(MSVC)
  add_compile_options(/W4 /fp:precise /utf-8)
else()
  add_compile_options(-Wall -Wextra -ffp-contract=off)
endif()

# Compiles only when the target is 32-bit x86.
set(kv_x86_32 "
#if !(defined(__i386__) || defined(_M_IX86))
#error not 32-bit x86
#endif
int main() { return 0; }")

# Compiles only when float and double arithmetic is done in SSE registers,
# each operation rounded to its own type.
set(kv_sse_math "
#include <cfloat>
#if defined(_M_IX86) && !(defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#error x87 arithmetic
#endif
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error x87 arithmetic
#endif
#if FLT_EVAL_METHOD != 0
#error excess precision
#endif
int main() { return 0; }")

# Compile only: the answer must not depend on whether a test program links.
set(kv_try_type "${CMAKE_TRY_COMPILE_TARGET_TYPE}")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
check_cxx_source_compiles("${kv_x86_32}" KV_X86_32)
if(KV_X86_32)
  if(NOT MSVC)
    add_compile_options(-msse2 -mfpmath=sse)
    set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
  endif()
  check_cxx_source_compiles("${kv_sse_math}" KV_SSE_MATH)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT KV_SSE_MATH)
    message(FATAL_ERROR
      "32-bit x86 needs SSE2 floating point (-msse2 -mfpmath=sse, or /arch:SSE2): "
      "x87 arithmetic would change the printed figures")
  endif()
endif()
set(CMAKE_TRY_COMPILE_TARGET_TYPE "${kv_try_type}")
