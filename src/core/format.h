#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts shown to the user or sent to the Music application. Pure functions, thread-safe.
namespace kelo::Format {

// A play time without fractions: "m:ss" under an hour, "h:mm:ss" from an hour on; negative and
// non-finite input gives "0:00"; past 2^63 seconds the hours stop growing.
std::string clock(double seconds);

// Exactly 16 upper-case hexadecimal digits.
std::string hexID(std::uint64_t value);

// An AppleScript string literal that reads back as `text`.
std::string appleScriptQuote(std::string_view text);

} // namespace kelo::Format
