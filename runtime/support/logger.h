#pragma once

namespace KIVO {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class LoggerInterface {
public:
    virtual ~LoggerInterface() = default;
    virtual void log(LogLevel level, const char* text) = 0;
};

/// The process's one logger: it hands every line to an output function that a host may replace.
class Logger : public LoggerInterface {
public:
    using OutputFunction = void (*)(LogLevel level, const char* text);

    static Logger* getInstance();

    /// [main] Before any audio runs. Null brings the default output back.
    void setLoggerOutputCallback(OutputFunction output) {
        output_ = output ? output : defaultLogOutputFunction;
    }

    /// [any]
    void log(LogLevel level, const char* text) override { output_(level, text); }

    /// Prints the level's tag, a tab, the text and a line end through the current platform.
    /// An unknown level counts as an error.
    static void defaultLogOutputFunction(LogLevel level, const char* text);

private:
    OutputFunction output_ = defaultLogOutputFunction;
};

extern Logger s_logger_instance;

/// Points to the logger. Loadable externals find it in the symbol registry under "console".
extern LoggerInterface* console;

/// [any] Logs through `console`.
void consolelog(LogLevel level, const char* text);

}  // namespace KIVO
