/*
 * Defines access to numbered parameters in two scales, the parameter's own and the normalised one.
 * Implementers supply the plain getter and setter and the two conversions; the normalised
 * accessors are built from these.
 */
#pragma once

#include "interfaces/parameter_info.h"
#include "support/types.h"

namespace KIVO {

/// Anything with a flat table of numeric parameters. A normalised value runs from 0 to 1.
class ParameterInterface {
public:
    virtual ~ParameterInterface() = default;

    virtual size_t getNumParameters() const = 0;
    virtual const char* getParameterName(ParameterIndex index) const = 0;
    /// The name with its module's in front, as "Env1/pAttack".
    virtual const char* getParameterId(ParameterIndex index) const = 0;
    virtual void getParameterInfo(ParameterIndex index, ParameterInfo* info) const = 0;

    virtual double getParameterValue(ParameterIndex index) const = 0;
    virtual void setParameterValue(ParameterIndex index, double value, Milliseconds time) = 0;

    // Converts the current value at each call, so no second copy can drift from the first.
    virtual double getParameterNormalized(ParameterIndex index) const {
        return convertToNormalizedParameterValue(index, getParameterValue(index));
    }
    // Converts first and then uses the plain setter, so an override of that setter sees both kinds
    // of change. `constrainParameterValue` is not called here: a normalised 1.5 goes to the
    // conversion as it is.
    virtual void setParameterValueNormalized(ParameterIndex index, double normalized, Milliseconds time) {
        setParameterValue(index, convertFromNormalizedParameterValue(index, normalized), time);
    }

    virtual double convertToNormalizedParameterValue(ParameterIndex index, double value) const = 0;
    virtual double convertFromNormalizedParameterValue(ParameterIndex index, double normalized) const = 0;
    virtual double constrainParameterValue(ParameterIndex index, double value) const = 0;
};

}  // namespace KIVO
