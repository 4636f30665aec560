// The services that windows and devices offer to the engine are reached through one slot per
// interface. Engine code always gets a usable object: while no window has installed its
// implementation, the interface's own do-nothing methods answer, so a load, a save or a run
// step works the same with or without a window.
#pragma once

namespace tamrie {

template <class Interface>
class TServiceSlot {
public:
    // The installed implementation, else the interface's do-nothing default.
    static Interface &get()
    {
        Interface *installed = slot();
        return installed ? *installed : fallback();
    }

    // The window or device installs itself when it is created and passes nullptr when it is
    // destroyed; the slot does not own the object.
    static void install(Interface *implementation) { slot() = implementation; }
    static bool installed() { return slot() != nullptr; }

    // Installs an implementation for the lifetime of the object (tests, nested set-ups) and
    // puts the previous one back afterwards.
    class Scoped {
    public:
        explicit Scoped(Interface &implementation) : previous_(slot()) { slot() = &implementation; }
        ~Scoped() { slot() = previous_; }
        Scoped(const Scoped &) = delete;
        Scoped &operator=(const Scoped &) = delete;

    private:
        Interface *previous_;
    };

private:
    static Interface *&slot()
    {
        static Interface *current = nullptr;
        return current;
    }
    static Interface &fallback()
    {
        static Interface nothing;
        return nothing;
    }
};

} // namespace tamrie
