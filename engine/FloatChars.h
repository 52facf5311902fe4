#pragma once
// Floating-point <charconv> where the standard library has it, and the same results from the C
// library where it does not yet (the browser build's libc++ has only the integer forms).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

namespace cfallback {

/// std::from_chars for a double through strtod: the longest decimal number at `first` ("inf"
/// and "nan" are refused, which no caller of ours writes).
inline std::from_chars_result doubleFromChars(const char* first, const char* last, double& value) {
    // strtod would also take leading spaces, a plus sign and hexadecimal that from_chars refuses.
    if (first == last || *first == ' ' || *first == '+')
        return {first, std::errc::invalid_argument};
    const char* decimal = first;
    while (decimal != last &&
           std::string_view("0123456789.eE+-").find(*decimal) != std::string_view::npos)
        ++decimal;
    const std::string text(first, decimal);
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = read;
    return {first + (end - text.c_str()), std::errc()};
}

/// The fewest significant digits (printf's %g) that read back as `f`.
inline char* floatToChars(char* first, char* last, float f) {
    int length = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits,
                               static_cast<double>(f));
        if (std::strtof(first, nullptr) == f) break;
    }
    return first + length;
}

}  // namespace cfallback

/// As std::from_chars for a double.
inline std::from_chars_result doubleFromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return cfallback::doubleFromChars(first, last, value);
#endif
}

/// As std::to_chars for a float: a shortest decimal that reads back as `f`.
inline char* floatToChars(char* first, char* last, float f) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, f).ptr;
#else
    return cfallback::floatToChars(first, last, f);
#endif
}

}  // namespace engine
