#pragma once

#include <QtGlobal>

#include <cstdint>

// The two values an EDID model field holds when it has no number: unset (no
// value, or not computable; shown as an empty text) and invalid (a text that
// is not a number). Both are negative, so a check of the form "0 <= value"
// already turns them away.
constexpr int EdidUnset = INT32_MIN;
constexpr int EdidInvalid = INT32_MIN + 1;
constexpr qint64 EdidUnset64 = INT64_MIN;
constexpr qint64 EdidInvalid64 = INT64_MIN + 1;

constexpr bool IsEdidSentinel(int value)
{
    return value == EdidUnset || value == EdidInvalid;
}

constexpr bool IsEdidSentinel64(qint64 value)
{
    return value == EdidUnset64 || value == EdidInvalid64;
}
