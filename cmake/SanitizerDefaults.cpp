// Run-time defaults of the sanitizer builds, linked into every executable of such a build, so a
// test binary run by hand behaves as it does under ctest. ASAN_OPTIONS still overrides them.

// intercept_tls_get_addr=0: GCC 12's runtime records the thread-local blocks that libraries loaded
// with dlopen get from malloc. A block that malloc happens to place 16 bytes into a page is taken
// for the block header of a glibc older than 2.25, and the two words before it (the allocator's
// own chunk header) are read as the block's start and size. The leak check at exit then walks
// that made-up range and its thread tracer dies ("Tracer caught signal 11", "LeakSanitizer has
// encountered a fatal error"), now and then, in any process that loaded Mesa's GL driver. Without
// the interception the leak check no longer scans the thread-local blocks of dlopen'd libraries;
// our own code is linked into the executables, whose thread-local storage is still scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
