// Test helper for work that ends on another thread or in another process: wait for a condition
// with a time budget, never for a fixed time.
#pragma once

#include <chrono>
#include <thread>

template <class Bedingung>
bool WartenBis(Bedingung bedingung, std::chrono::milliseconds frist = std::chrono::seconds(10)) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
