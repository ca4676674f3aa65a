// Preloaded into a test process, this dlopen stands between the process and the dynamic
// loader as AddressSanitizer's does: the loader then searches for a bare name from here,
// an object with no run path, instead of from the code that asked.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode) {
    using Dlopen = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Dlopen>(::dlsym(RTLD_NEXT, "dlopen"));
    void* handle = next(file, mode);
    // Not a tail call: the loader takes the caller from the return address, and that must
    // lie here, as it lies in the sanitizer's runtime.
    asm volatile("" ::: "memory");
    return handle;
}
