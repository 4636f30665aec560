// The services that windows, devices, tests and the other layers offer to a piece of code are
// reached through one slot per interface: the host that asks questions, the clock, the operand
// reader of the numeric trees, the output formats, the editor and main-window services, ...
// Code always gets a usable object where the interface has a default: while nothing is
// installed, the fallback answers (the interface's own do-nothing methods, or a stand-in such
// as the unattended host or the system clock), so a load, a save or a run step works the same
// with or without a window. An interface without a default (its methods are abstract) is read
// through current(), which is null while nothing is installed.
#pragma once

#include <cstddef>

namespace tamrie {

template <class Interface, class Fallback = Interface>
class TServiceSlot {
public:
    // The installed implementation, else the fallback.
    static Interface &get()
    {
        Interface *installed = slot();
        return installed ? *installed : fallback();
    }

    // The installed implementation or nullptr.
    static Interface *current() { return slot(); }

    // The window or device installs itself when it is created and passes nullptr when it is
    // destroyed; the slot does not own the object.
    static void install(Interface *implementation) { slot() = implementation; }
    static bool installed() { return slot() != nullptr; }

    // Installs an implementation (nullptr: none) for the lifetime of the object (tests, nested
    // set-ups) and puts the previous one back afterwards.
    class Scoped {
    public:
        explicit Scoped(Interface &implementation) : previous_(slot()) { slot() = &implementation; }
        explicit Scoped(std::nullptr_t) : previous_(slot()) { slot() = nullptr; }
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
        static Fallback nothing;
        return nothing;
    }
};

} // namespace tamrie
