// Shared state is grouped by owner into plain structs (the document, the token state, the run
// state, the settings, ...). Each has one accessor through TCurrent<T>: Current<T>() gives the
// instance the program uses (made on first use); a test installs a fresh one with
// TCurrent<T>::Scoped and gets the old one back when the scope ends, and a run installs its
// own states the same way for its lifetime (interpreter/run.h). Nothing hides in file statics,
// so every test can start from a clean state.
#pragma once

#include <memory>

namespace tamrie {

template <class T>
class TCurrent {
public:
    // One pointer load on the way the interpreter takes millions of times a second; the first
    // use of a state nobody installed makes the process's own instance.
    static T &get()
    {
        T *current = slot();
        if (current) [[likely]]
            return *current;
        return adopt();
    }

    // Installs a fresh T for the lifetime of the object.
    class Scoped {
    public:
        Scoped() : fresh_(std::make_unique<T>()), previous_(slot()) { slot() = fresh_.get(); }
        ~Scoped() { slot() = previous_; }
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;
        T &operator*() { return *fresh_; }
        T *operator->() { return fresh_.get(); }

    private:
        std::unique_ptr<T> fresh_;
        T *previous_;
    };

private:
    [[gnu::noinline]] static T &adopt()
    {
        slot() = &owned();
        return *slot();
    }
    static T *&slot()
    {
        static T *current = nullptr;
        return current;
    }
    static T &owned()
    {
        static std::unique_ptr<T> instance = std::make_unique<T>();
        return *instance;
    }
};

template <class T>
T &Current()
{
    return TCurrent<T>::get();
}

} // namespace tamrie
