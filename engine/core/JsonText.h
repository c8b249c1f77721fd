#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Reading JSON that comes from outside (files, server answers). Arrays and
// objects may nest at most kMaxJsonDepth levels: deeper text is refused
// before the tree exists, so nothing recursive (merge_patch, dump, copies)
// ever walks a tree deep enough to overflow the stack.
inline constexpr int kMaxJsonDepth = 64;

template <class J>
struct JsonReading {
    J value;            // the document; on an error, what was read before it
    std::string error;  // empty when the whole text was read
    size_t errorByte = 0;  // offset of the byte where a syntax error was found
    bool Ok() const { return error.empty(); }
};

namespace detail {

// Builds the tree from parser events without recursion and keeps what was
// read when the text breaks off.
template <class J>
class JsonTreeBuilder : public nlohmann::json_sax<J> {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    JsonTreeBuilder(JsonReading<J>& reading, int maxDepth) : _reading(reading), _maxDepth(maxDepth) {}

    bool null() override { return Add(J(nullptr)) != nullptr; }
    bool boolean(bool value) override { return Add(J(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return Add(J(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Add(J(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override { return Add(J(value)) != nullptr; }
    bool string(string_t& value) override { return Add(J(std::move(value))) != nullptr; }
    bool binary(binary_t& value) override { return Add(J::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) override { return Open(J::object()); }
    bool key(string_t& value) override {
        _key = std::move(value);
        return true;
    }
    bool end_object() override {
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(J::array()); }
    bool end_array() override {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string what = ex.what();
        // Without the "[json.exception.parse_error.101] " prefix.
        if (const size_t end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
        _reading.error = what;
        // The parser counts the bytes it read; the last one is where it stopped.
        _reading.errorByte = position > 0 ? position - 1 : 0;
        return false;
    }

private:
    J* Add(J value) {
        if (_open.empty()) {
            _reading.value = std::move(value);
            return &_reading.value;
        }
        J& container = *_open.back();
        if (container.is_object()) {
            J& slot = container[_key];
            slot = std::move(value);
            return &slot;
        }
        container.push_back(std::move(value));
        return &container.back();
    }

    bool Open(J container) {
        if (static_cast<int>(_open.size()) >= _maxDepth) {
            _reading.error = "nested deeper than " + std::to_string(_maxDepth) + " levels";
            return false;
        }
        // Only the innermost open container grows, so these pointers stay valid.
        _open.push_back(Add(std::move(container)));
        return true;
    }

    JsonReading<J>& _reading;
    int _maxDepth;
    std::vector<J*> _open;
    string_t _key;
};

}  // namespace detail

// Reads as much of the text as is valid JSON.
template <class J = nlohmann::json>
JsonReading<J> ReadJson(std::string_view text, int maxDepth = kMaxJsonDepth) {
    JsonReading<J> reading;
    detail::JsonTreeBuilder<J> builder(reading, maxDepth);
    const bool ok = J::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
    if (!ok && reading.error.empty()) reading.error = "not valid JSON";
    return reading;
}

// The whole text as JSON; none, with the reason in `error` when given, when
// it is not JSON or nests too deep.
template <class J = nlohmann::json>
std::optional<J> ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth) {
    JsonReading<J> reading = ReadJson<J>(text, maxDepth);
    if (reading.Ok()) return std::move(reading.value);
    if (error != nullptr) *error = reading.error;
    return std::nullopt;
}

}  // namespace engine
