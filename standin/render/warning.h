#pragma once

#include <cstdio>
#include <string>

namespace render {

/// A line on the standard error for what the render does other than the user may think; the render goes on.
void warn(const std::string& text);

/// The numbers as `format` puts them, as in "%.1f dB", for the words of a message.
template <typename... Numbers>
std::string printed(const char* format, Numbers... numbers) {
    std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, format, numbers...)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, numbers...);
    return text;
}

}  // namespace render
