// Test helper for the environment: a guard that sets or removes variables for one scope and puts
// each back as it was (its value, or its absence), so that no test leaves a change to the next.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UmgebungsWaechter {
public:
    UmgebungsWaechter() = default;
    UmgebungsWaechter(const char* name, const std::string& wert) { Setzen(name, wert); }
    ~UmgebungsWaechter() { Zuruecksetzen(); }
    UmgebungsWaechter(const UmgebungsWaechter&) = delete;
    UmgebungsWaechter& operator=(const UmgebungsWaechter&) = delete;

    void Setzen(const char* name, const std::string& wert) {
        Merken(name);
        ::setenv(name, wert.c_str(), 1);
    }

    void Entfernen(const char* name) {
        Merken(name);
        ::unsetenv(name);
    }

    // Puts every variable back now, the last changed first.
    void Zuruecksetzen() {
        for (auto it = vorher_.rbegin(); it != vorher_.rend(); ++it) {
            const auto& [name, wert] = *it;
            if (wert)
                ::setenv(name.c_str(), wert->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        vorher_.clear();
    }

private:
    // The value before the first change is the one to restore.
    void Merken(const char* name) {
        for (const auto& [bekannt, wert] : vorher_)
            if (bekannt == name) return;
        const char* alt = std::getenv(name);
        vorher_.emplace_back(name, alt ? std::optional<std::string>(alt) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> vorher_;
};
