/*
 * Finds a lock key's state from the light folder: the key code picks a name suffix, and the first
 * entry that ends in it and is lit gives true. Nothing is kept between questions.
 */
#include "devices/lock_key_leds.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace tamrie {

namespace {

std::string_view LightOf(int32_t virtualKey)
{
    switch (virtualKey) {
    case 20:
        return "::capslock";
    case 144:
        return "::numlock";
    case 145:
        return "::scrolllock";
    default:
        return {};
    }
}

bool LightIsOn(const std::filesystem::path &light)
{
    std::ifstream file(light / "brightness");
    long brightness = 0;
    // A missing file or text that is not a number counts as off, so the search goes on to the next
    // keyboard.
    return file && (file >> brightness) && brightness > 0;
}

} // namespace

TLockKeyLeds::TLockKeyLeds(std::string folder) : folder_(std::move(folder)) {}

bool TLockKeyLeds::IsToggled(int32_t virtualKey) const
{
    const std::string_view suffix = LightOf(virtualKey);
    if (suffix.empty())
        return false;
    // Listed anew on every question: keyboards come and go while a program runs.
    std::error_code error;
    std::filesystem::directory_iterator it(folder_, error);
    if (error)
        return false;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return false;
        const std::string name = it->path().filename().string();
        // The length test keeps the subtraction from wrapping below zero and refuses a bare
        // "::capslock"; "input3::capslock" (16 characters, suffix 10) is compared from position 6.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            LightIsOn(it->path()))
            return true;
    }
    return false;
}

void InstallLockKeyLeds()
{
    static TLockKeyLeds leds;
    LockKeyServiceSlot::install(&leds);
}

} // namespace tamrie
