// The window system's state of one program: what is chosen before the start (host, scale, the
// headless screen, icons, the last error) and the running system with its windows, queue, timers
// and host. The program makes one at start-up and binds it to the thread that makes its window
// calls; the Win and Gpi calls, which name no instance, find it through that binding, as a
// thread's calls find its anchor block. So two systems (two headless ones in a test) can live in
// one process, each used while it is bound.
#pragma once

#include <memory>

class Plattform {
public:
    Plattform();
    // Ends its system as WinTerminate does, should it still run.
    ~Plattform();
    Plattform(const Plattform&) = delete;
    Plattform& operator=(const Plattform&) = delete;

    struct Zustand; // kern.h
    Zustand& zustand() { return *zustand_; }

private:
    std::unique_ptr<Zustand> zustand_;
};

// Binds a platform to the calling thread for the binding's lifetime; the one bound before comes
// back afterwards. A thread with none bound uses the process's own, made on first use.
class PlattformBindung {
public:
    explicit PlattformBindung(Plattform& plattform);
    ~PlattformBindung();
    PlattformBindung(const PlattformBindung&) = delete;
    PlattformBindung& operator=(const PlattformBindung&) = delete;

private:
    Plattform* vorher_;
};

// The platform bound to the calling thread.
Plattform& AktuellePlattform();
