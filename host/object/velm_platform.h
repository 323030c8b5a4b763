#pragma once

#include "KIVO.h"

/// The runtime's standard platform, with its printed text going to Velm's console.
class VelmPlatformInterface final : public KIVO::PlatformInterfaceStdLib {
public:
    /// [any]
    void printMessage(const char* text) override;
    void printErrorMessage(const char* text) override;
};

extern VelmPlatformInterface velmPlatformInstance;

/// [any] The runtime logger's output: the text alone, as a plain line, a warning or an error.
void LoggerOutputFunction(KIVO::LogLevel level, const char* text);
