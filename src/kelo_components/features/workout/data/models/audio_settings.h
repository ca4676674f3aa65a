#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kelo::workout {

// Which spoken audio a guided player plays. Both players start with everything on.
struct AudioSettings {
    bool audioName = true;  // the exercise name at the start
    bool timingCues = true; // half-way and count-down cues
    bool formTips = true;   // the spoken form tips

    friend bool operator==(const AudioSettings&, const AudioSettings&) = default;
};

std::string toString(const AudioSettings& settings);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::AudioSettings> {
    std::size_t operator()(const kelo::workout::AudioSettings& settings) const noexcept;
};
