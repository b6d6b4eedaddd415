#pragma once

#include <string>
#include <string_view>

// Unicode helpers of the core, on ICU. Thread-safe.
namespace kelo::UnicodeText {

// `text` in NFC. Invalid UTF-8 sequences become U+FFFD.
std::string nfc(std::string_view text);

} // namespace kelo::UnicodeText
