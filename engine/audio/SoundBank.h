#pragma once
#include <cstdint>
#include <filesystem>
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
    // Waits for the warm-up when it has not reached this clip yet.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
    // Renders every clip on a worker thread so boot never waits for sound.
    // Rendered clips are kept under cacheDir (none when empty) and read back
    // on the next launch while their recipe is unchanged.
    static void Warm(const std::filesystem::path& cacheDir);
    // Stops the warm-up after the clip it is rendering and waits for it,
    // before the process exits. A clip it did not reach renders when asked.
    static void StopWarming();
    // The cached render of a recipe under cacheDir, or a fresh render that is
    // then cached there; a file of another recipe or a damaged one is replaced.
    static std::shared_ptr<const AudioClip> LoadOrRender(const std::string& name, const SynthSpec& recipe,
                                                         const std::filesystem::path& cacheDir);
    // Changes whenever the recipe or the synthesiser changes.
    static uint64_t Key(const SynthSpec& spec);
};

}  // namespace engine
