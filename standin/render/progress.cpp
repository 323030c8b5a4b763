/*
 * Shows a percentage on the terminal and turns interrupts into an exception between blocks. The
 * signal handler only sets a flag; look(), which reach() calls at most once in 16384 frames,
 * throws when it finds the flag set.
 */
#include "progress.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace render {
namespace {

constexpr long kFramesPerLook = 16384;
constexpr double kQuietSeconds = 0.5;

volatile std::sig_atomic_t interrupted = 0;

void handleInterrupts(void (*handler)(int)) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal that the caller has us ignore stays ignored.
        if (std::signal(signal, handler) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

}  // namespace

Progress::Progress(long totalFrames) : totalFrames_(totalFrames), onTerminal_(isatty(STDERR_FILENO) != 0) {
    handleInterrupts([](int) { interrupted = 1; });
}

Progress::~Progress() {
    handleInterrupts(SIG_DFL);
    if (percentShown_ >= 0) std::fputs("\r\033[K", stderr);
}

double Progress::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::look(long frame) {
    if (interrupted != 0) throw std::runtime_error("interrupted; nothing was written");
    nextLook_ = frame + kFramesPerLook;
    const long percent = 100 * frame / totalFrames_;
    // percentShown_ starts at -1, so that 0 counts as a change too.
    if (!onTerminal_ || percent == percentShown_ || elapsedSeconds() < kQuietSeconds) return;
    percentShown_ = percent;
    std::fprintf(stderr, "\rRendering: %ld%%", percent);
}

}  // namespace render
