#pragma once

/// Marks the definition of a signal path. It is compiled, with all that it calls, for AVX-512, for AVX2 and
/// for plain x86-64, and the loader picks the best that the processor has. Clang builds only the last.
///
/// Each sanitizer build keeps a smaller set, so that the tests run every variant on a machine that has all.
/// `make plain-x86-64` runs the voice's tests on the plain version, which such a machine never picks.
///
/// GCC cannot clone a virtual function, so a module's `perform` hands the pass to a function with this mark.
#if defined(__clang__)
#define VOICE_VECTORISED
#elif defined(__SANITIZE_ADDRESS__)
#define VOICE_VECTORISED [[gnu::target_clones("arch=x86-64-v3", "default")]]
#else
#define VOICE_VECTORISED [[gnu::target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), gnu::flatten]]
#endif

/// Stands before a loop whose rounds do not depend on each other, whatever its pointers might overlap.
#if defined(__clang__)
#define VOICE_INDEPENDENT_ROUNDS
#else
#define VOICE_INDEPENDENT_ROUNDS _Pragma("GCC ivdep")
#endif
