#pragma once

#include <string>

#include "engine/render/Utf8.h"

namespace zorvic::validation {

// A decoded text written back as UTF-8, to quote it in a finding.
inline std::string Utf8Of(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) engine::Utf8::Append(out, c);
  return out;
}

}  // namespace zorvic::validation
