/*
 * Loads a shared library through dlopen and looks up its symbols; until an Open succeeds the
 * handle is null and each lookup yields null.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const char* soname, std::string& problem) {
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return true;
    const char* why = dlerror();
    problem = "cannot load ";
    problem.append(soname).append(": ").append(why ? why : "unknown reason");
    return false;
}

void* SharedLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace engine
