#include "platform/on_demand_library.h"

#include <dlfcn.h>

namespace tamrie {

bool TOnDemandLibrary::Open()
{
    // Local binding: the library's symbols stay its own and never stand in for another's.
    std::call_once(opened_, [this] { handle_ = dlopen(fileName_, RTLD_NOW | RTLD_LOCAL); });
    return handle_ != nullptr;
}

void *TOnDemandLibrary::Function(const char *name) { return Open() ? dlsym(handle_, name) : nullptr; }

} // namespace tamrie
