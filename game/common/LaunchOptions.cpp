/*
 * Turns the command-line arguments into a LaunchOptions value, or into an error message at the
 * first argument it cannot accept. Parse handles plain switches itself and finds options that take
 * a value in a table of setters, each of which converts and checks its own value. Parse does not
 * look at the disk; CheckFiles does that afterwards for the paths the options name. The list of
 * screens serves both the check of --open and the help text.
 */
#include "game/common/LaunchOptions.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace zorvic {
namespace {

// The whole string must be the number: "12" passes, while "12a" stops before the end and is
// refused. from_chars also refuses a leading space or plus sign, a minus sign for an unsigned
// type, and a value too large for T.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// stod throws on text that is no number, including an empty string, and on a value out of range;
// each of these becomes false. Comparing used with the size refuses trailing text: "0.5s" uses 3
// of its 4 characters.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// An empty piece in the middle is kept, so "1,,2" gives three parts, but a separator at the end
// adds none and an empty string gives no parts.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep)) parts.push_back(item);
    return parts;
}

// Built from OpenableViews, so a name added there appears in the help text without a second edit.
std::string OpenList() {
    std::string list;
    for (const std::string& name : LaunchOptions::OpenableViews()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

// Kept in step with the screens GameBoot can open.
const std::vector<std::string>& LaunchOptions::OpenableViews() {
    static const std::vector<std::string> names = {"home",        "solo",       "shop",      "settings",
                                                   "tournaments", "board-game", "daily-gift", "short-gift",
                                                   "tournament-entry", "account"};
    return names;
}

// The defaults quoted here for --store-wait and --window are written by hand and repeat the
// initial values in LaunchOptions, so change both together.
std::string LaunchOptions::Usage() {
    return "usage: zorvic [options]\n"
           "  --headless               run without a window (offscreen rendering)\n"
           "  --autoplay               a bot plays: right tiles, then the buttons that lead on\n"
           "  --frames N               stop after N frames\n"
           "  --stop-at-frame N        stop the process (SIGSTOP) after frame N, to kill it there in tests\n"
           "  --fixed-dt SEC           fixed frame duration in seconds (headless default 1/60)\n"
           "  --seed N                 seed the shared random generator\n"
           "  --lang CODE              device language (en, fr, es, it, de, pt, pt-BR...)\n"
           "  --data-dir DIR           persistent data folder\n"
           "  --cache-dir DIR          folder of files the game can make again (default $XDG_CACHE_HOME/zorvic)\n"
           "  --store-wait SEC         how long the start waits for progress another program holds (default 20)\n"
           "  --assets DIR             shipped content folder\n"
           "  --config FILE            settings file whose members replace the shipped ones\n"
           "  --screenshot-dir DIR     where screenshots go\n"
           "  --screenshot-every N     a PNG every N frames\n"
           "  --screenshot-at F1,F2    PNGs at these frames\n"
           "  --state-out FILE         write the final state as JSON at exit\n"
           "  --window WxH             window size in pixels (default 540x960;\n"
           "                           headless frames default to 1080x1920)\n"
           "  --draw auto|cpu|gpu      how a window is drawn: gpu through SDL's renderer, cpu by our\n"
           "                           rasteriser; auto takes cpu when the only OpenGL is a software one\n"
           "  --safe-area X,Y,W,H      safe area in screen pixels (origin bottom-left), to test notches\n"
           "  --clock-offset SECONDS   move the game's clock (e.g. 7200 for the next short gift)\n"
           "  --open VIEW              open a screen after start-up: " + OpenList() + "\n"
           "  --showcase               the engine showcase scene instead of the game\n"
           "  --verbose                log information lines too, not only warnings\n"
           "  --debug                  show the debug area of the settings panel\n"
           "  --help                   this text\n";
}

// The arguments must not include the program name, which would be refused as an unknown option.
// The error text is set only when none is returned.
std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    using Setter = std::function<bool(const std::string&)>;
    // Each setter stores into o and answers whether the value is acceptable. Several store before
    // they check, which is fine because a false answer makes Parse drop o altogether. They hold o
    // by reference, so the table must not outlive it. The --seed setter first puts a 0 into its
    // optional, so that ParseNumber has a number to write to.
    const std::map<std::string, Setter> valued = {
        {"--lang", [&](const std::string& v) { o.lang = v; return !v.empty(); }},
        {"--data-dir", [&](const std::string& v) { o.dataDir = v; return !v.empty(); }},
        {"--cache-dir", [&](const std::string& v) { o.cacheDir = v; return !v.empty(); }},
        {"--store-wait", [&](const std::string& v) { return ParseDouble(v, o.storeWait) && o.storeWait >= 0; }},
        {"--assets", [&](const std::string& v) { o.assetsDir = v; return !v.empty(); }},
        {"--config", [&](const std::string& v) { o.configFile = v; return !v.empty(); }},
        {"--screenshot-dir", [&](const std::string& v) { o.screenshotDir = v; return !v.empty(); }},
        {"--state-out", [&](const std::string& v) { o.stateOut = v; return !v.empty(); }},
        {"--seed", [&](const std::string& v) { unsigned long long s = 0; o.seed = s; return ParseNumber(v, *o.seed); }},
        {"--clock-offset",
         [&](const std::string& v) {
             // Within a century either way: beyond, tick counts would overflow.
             return ParseNumber(v, o.clockOffset) && o.clockOffset > -3'155'760'000LL &&
                    o.clockOffset < 3'155'760'000LL;
         }},
        {"--open",
         [&](const std::string& v) {
             // Names must match exactly, including case and hyphens.
             const auto& names = OpenableViews();
             o.open = v;
             return std::find(names.begin(), names.end(), v) != names.end();
         }},
        {"--draw",
         [&](const std::string& v) {
             const auto draw = engine::Renderer::ParseWindowDraw(v);
             if (draw) o.draw = *draw;
             return draw.has_value();
         }},
        {"--frames", [&](const std::string& v) { return ParseNumber(v, o.frames) && o.frames > 0; }},
        {"--stop-at-frame", [&](const std::string& v) { return ParseNumber(v, o.stopAtFrame) && o.stopAtFrame > 0; }},
        {"--screenshot-every",
         [&](const std::string& v) { return ParseNumber(v, o.screenshotEvery) && o.screenshotEvery > 0; }},
        {"--fixed-dt",
         [&](const std::string& v) {
             double d = 0;
             // A frame may last more than 0 and at most 1 second, so 0.02 is accepted and 1.5 is
             // refused.
             if (!ParseDouble(v, d) || d <= 0 || d > 1) return false;
             o.fixedDt = d;
             return true;
         }},
        {"--screenshot-at",
         [&](const std::string& v) {
             // Frames go into a set, so "20,10,10" gives 10 and 20. Frame 0 is allowed, unlike in
             // the options that count frames. An empty piece fails to parse and refuses the whole
             // value.
             for (const auto& part : Split(v, ',')) {
                 long long f = 0;
                 if (!ParseNumber(part, f) || f < 0) return false;
                 o.screenshotAt.insert(f);
             }
             // An empty value gives no pieces, so the loop refuses nothing and this test has to.
             return !o.screenshotAt.empty();
         }},
        {"--window",
         [&](const std::string& v) {
             // "540x960" gives the parts "540" and "960". The separator is a small x, and each
             // side must be at least 100.
             auto parts = Split(v, 'x');
             o.windowGiven = true;
             return parts.size() == 2 && ParseNumber(parts[0], o.windowWidth) && ParseNumber(parts[1], o.windowHeight) &&
                    o.windowWidth >= 100 && o.windowHeight >= 100;
         }},
        {"--safe-area",
         [&](const std::string& v) {
             auto parts = Split(v, ',');
             // All four numbers are needed, because r[2] and r[3] are read below.
             if (parts.size() != 4) return false;
             std::vector<float> r;
             for (auto& p : parts) {
                 double d = 0;
                 if (!ParseDouble(p, d)) return false;
                 r.push_back(static_cast<float>(d));
             }
             o.safeArea = r;
             // Width and height must be positive; the origin may be zero or negative.
             return r[2] > 0 && r[3] > 0;
         }},
    };
    // When an option is repeated the later value replaces the earlier one, except for
    // --screenshot-at, whose frames add up.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--showcase") o.showcase = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (auto it = valued.find(a); it != valued.end()) {
            // A value option at the very end has nothing to read; without this test the next line
            // would index past the arguments.
            if (i + 1 >= args.size()) {
                error = "missing value for " + a;
                return std::nullopt;
            }
            // The next argument is taken as the value even when it begins with a dash, which lets
            // "--clock-offset -7200" work. Advancing i keeps it from being read as an option in
            // the next round.
            const std::string& v = args[++i];
            if (!it->second(v)) {
                error = "bad value for " + a + ": '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace zorvic

namespace zorvic {

// Reports the first problem found, with the settings file looked at before the assets folder.
// Options that were not given are not checked.
std::optional<std::string> LaunchOptions::CheckFiles() const {
    // Passing an error code makes is_regular_file answer false on a file system error instead of
    // throwing.
    std::error_code error;
    // A regular file may still be closed to this user, so it is also opened once as a test; the
    // temporary stream closes it again at once.
    if (configFile && (!std::filesystem::is_regular_file(*configFile, error) || !std::ifstream(*configFile)))
        return "cannot read the --config file '" + *configFile + "'";
    if (assetsDir) {
        // Only the presence of the catalogue is tested here, not its content.
        const std::filesystem::path catalogue = std::filesystem::path(*assetsDir) / "levels.json";
        if (!std::filesystem::is_regular_file(catalogue, error))
            return "the --assets folder '" + *assetsDir + "' holds no level catalogue (levels.json)";
    }
    return std::nullopt;
}

}  // namespace zorvic
