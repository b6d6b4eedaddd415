#pragma once

namespace kelo {

// Sets `field` to `value` unless they are equal already; returns whether it did. The first step of
// every property setter that announces only real changes.
template <typename Field, typename Value> bool assignIfDifferent(Field& field, const Value& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace kelo
