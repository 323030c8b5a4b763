/*
 * Carries a line from `consolelog` through `console` to the logger's output function.
 */
#include "support/logger.h"

#include "support/kivo_string.h"
#include "support/platform.h"

namespace KIVO {
namespace {

const char* tagOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[INFO]";
        case LogLevel::Warning: return "[WARNING]";
        default: return "[ERROR]";
    }
}

}  // namespace

Logger* Logger::getInstance() {
    return &s_logger_instance;
}

void Logger::defaultLogOutputFunction(LogLevel level, const char* text) {
    // The whole line is joined first, so that the platform gets it in one call and lines from
    // several threads are not mixed piece by piece.
    String line(tagOf(level));
    for (const char* piece : {"\t", text, "\n"}) line.append(piece);
    Platform::instance()->printMessage(line.c_str());
}

void consolelog(LogLevel level, const char* text) {
    console->log(level, text);
}

}  // namespace KIVO
