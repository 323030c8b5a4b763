#pragma once

#include <cstdint>

namespace KIVO {

enum ParameterType : std::int32_t { ParameterTypeNumber = 0 };

enum IOType : std::int32_t { IOTypeUndefined = 2 };

/// Describes one parameter. The texts belong to the patcher.
struct ParameterInfo {
    ParameterType type = ParameterTypeNumber;
    IOType ioType = IOTypeUndefined;
    double minimum = 0;
    double maximum = 1;
    double initialValue = 0;  ///< The value after start-up.
    double exponent = 1;      ///< The curve of the normalised mapping; 1 is linear.
    std::int32_t steps = 0;   ///< 0 is continuous.
    bool debug = false;
    bool extraFlag1 = true;
    bool extraFlag2 = true;
    bool extraFlag3 = true;
    bool visible = true;
    const char* const* enumValues = nullptr;  ///< `steps` names, or null when it is not enumerated.
    const char* displayName = "";
    const char* unit = "";
    std::int64_t signalIndex = -1;  ///< The signal that carries the parameter; -1 for none.
};

}  // namespace KIVO
