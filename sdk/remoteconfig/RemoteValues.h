#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The values a remote-configuration service answers with: the defaults it
// was handed (text) under the activated live values (numbers).
class RemoteValues {
public:
    void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
    // Replaces every live value; names not listed fall back to the defaults.
    void Activate(std::map<std::string, double> values) { active_ = std::move(values); }
    const std::map<std::string, double>& Active() const { return active_; }
    double GetDouble(const std::string& name) const;

    // A plain decimal number with optional surrounding white space; none
    // for anything else, infinities and NaN included.
    static std::optional<double> ParseNumber(std::string_view text);

private:
    std::map<std::string, std::string> defaults_;
    std::map<std::string, double> active_;
};

}  // namespace sdk
