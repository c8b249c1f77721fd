#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthSpec.h"

namespace engine {

// Ready-made synthesised effects by name: taps and clicks, tile moves,
// right and wrong answers, coins, pops, whooshes, chimes, a fanfare...
// Each is short and shaped by envelopes, so none starts or ends with a click.
class SoundBank {
public:
    // Every recipe's name, in a fixed order.
    static const std::vector<std::string>& Names();
    static std::optional<SynthSpec> Recipe(std::string_view name);
    // The clip of a recipe, rendered once and shared; null for an unknown name.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
};

}  // namespace engine
