#pragma once

#include <chrono>

namespace render {

/// Times a render and, when it takes a while, shows on a terminal how far it has come.
/// While it exists, Ctrl-C and the like end the render with an exception, so that drafts are removed.
class Progress {
public:
    explicit Progress(long totalFrames);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress();

    /// Cheap enough for every block.
    void reach(long frame) {
        if (frame >= nextLook_) look(frame);
    }

    double elapsedSeconds() const;

private:
    void look(long frame);

    const long totalFrames_;
    const bool onTerminal_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long nextLook_ = 0;
    long percentShown_ = -1;
};

}  // namespace render
