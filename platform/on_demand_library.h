// A system library opened the first time one of its functions is wanted. Only a few commands
// need the transfer library or the MIDI synthesiser, and linking them would make every start
// load them and the dozens of libraries they depend on.
#pragma once

#include <mutex>

namespace tamrie {

class TOnDemandLibrary {
public:
    // fileName is the library's versioned name, as the dynamic loader finds it ("libz.so.1").
    explicit TOnDemandLibrary(const char *fileName) : fileName_(fileName) {}
    TOnDemandLibrary(const TOnDemandLibrary &) = delete;
    TOnDemandLibrary &operator=(const TOnDemandLibrary &) = delete;

    // The library is opened at the first call and stays open for the process's life.
    bool Open();
    // The named function, or null when the library cannot be opened or has no such function.
    void *Function(const char *name);
    // Sets target to the named function; false when it is missing.
    template <class F> bool Bind(F *&target, const char *name)
    {
        target = reinterpret_cast<F *>(Function(name));
        return target != nullptr;
    }

private:
    const char *fileName_;
    std::once_flag opened_;
    void *handle_ = nullptr;
};

} // namespace tamrie
