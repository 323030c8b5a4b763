#pragma once

#include "interfaces/parameter_interface.h"

namespace KIVO {

/// Gives `Base` the answers of another object to every question about parameters, for the many layers
/// between a host and a patcher that have no answers of their own.
template <typename Base>
class ForwardingParameters : public Base {
public:
    size_t getNumParameters() const final { return parameterSource().getNumParameters(); }
    const char* getParameterName(ParameterIndex index) const final {
        return parameterSource().getParameterName(index);
    }
    const char* getParameterId(ParameterIndex index) const final {
        return parameterSource().getParameterId(index);
    }
    void getParameterInfo(ParameterIndex index, ParameterInfo* info) const final {
        parameterSource().getParameterInfo(index, info);
    }
    double getParameterValue(ParameterIndex index) const override {
        return parameterSource().getParameterValue(index);
    }
    double convertToNormalizedParameterValue(ParameterIndex index, double value) const final {
        return parameterSource().convertToNormalizedParameterValue(index, value);
    }
    double convertFromNormalizedParameterValue(ParameterIndex index, double normalized) const final {
        return parameterSource().convertFromNormalizedParameterValue(index, normalized);
    }
    double constrainParameterValue(ParameterIndex index, double value) const final {
        return parameterSource().constrainParameterValue(index, value);
    }

private:
    virtual const ParameterInterface& parameterSource() const = 0;
};

}  // namespace KIVO
