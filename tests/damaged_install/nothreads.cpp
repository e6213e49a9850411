// Loaded into the game with LD_PRELOAD: every thread the C++ standard library asks
// for is refused as a system out of threads refuses it (EAGAIN, which the library
// throws as std::system_error). Threads Qt starts itself are let through: the game
// cannot mend Qt's own waits for threads that never come.
#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstring>

namespace
{

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

bool fromStandardLibrary(void* caller)
{
    Dl_info info {};
    return dladdr(caller, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "libstdc++");
}

}

extern "C" int pthread_create(
    pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    if (fromStandardLibrary(__builtin_return_address(0)))
        return EAGAIN;
    static const auto real = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
    return real ? real(thread, attributes, start, argument) : EAGAIN;
}
