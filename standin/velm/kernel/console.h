#pragma once

#include <string>
#include <vector>

namespace standin {

struct ConsoleLine {
    enum Level { Post, Warning, Error };

    Level level;
    std::string text;
    const void* owner;
};

/// [any] The lines written since the last call; of more than a thousand, the first thousand.
std::vector<ConsoleLine> takeConsoleLines();

}  // namespace standin
