/*
 * Sends the runtime's messages to the host's console, with both print methods going through the
 * one logger function.
 */
#include "velm_platform.h"

#include "host_binding.h"

constinit VelmPlatformInterface velmPlatformInstance;

void VelmPlatformInterface::printMessage(const char* text) {
    LoggerOutputFunction(KIVO::LogLevel::Info, text);
}

void VelmPlatformInterface::printErrorMessage(const char* text) {
    LoggerOutputFunction(KIVO::LogLevel::Error, text);
}

void LoggerOutputFunction(KIVO::LogLevel level, const char* text) {
    // Levels other than Info and Warning count as errors. The "%s" keeps percent signs in `text`
    // from being read as formats.
    switch (level) {
        case KIVO::LogLevel::Info: return velm::object_post(nullptr, "%s", text);
        case KIVO::LogLevel::Warning: return velm::object_warn(nullptr, "%s", text);
        default: return velm::object_error(nullptr, "%s", text);
    }
}
