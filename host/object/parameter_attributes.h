#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "event_router.h"
#include "host_binding.h"

/// One host attribute for each parameter that the host may see, named by the parameter's id: a number, an
/// on/off switch or a choice of names. They are set and read on the calling thread, without waiting.
class ParameterAttributes {
public:
    /// [main] Declares the attributes in `owner`. The patcher keeps its start-up values.
    ParameterAttributes(quon::object_base& owner, const KIVO::ParameterInterface& parameters,
                        EventRouter& router);

    /// [any] Tells the host to read a parameter's attribute again, if it has one.
    void touch(KIVO::ParameterIndex index) const;

private:
    using Attribute = std::unique_ptr<quon::attribute_base>;

    /// Makes an attribute that behaves as `kind` says; see the kinds in the source file.
    template <typename Kind>
    Attribute make(KIVO::ParameterIndex index, quon::symbol name, double initialValue, const Kind& kind);
    Attribute makeFor(const KIVO::ParameterInterface& parameters, KIVO::ParameterIndex index);

    quon::object_base& mOwner;
    EventRouter& mRouter;
    std::vector<Attribute> mParameterAttributes;  ///< By parameter index; null where there is none.
    bool mConstructed = false;                    ///< Keeps each attribute's first set from the patcher.
};

/// [main] The class method "parameter_attr_override": hides the host's own initial-value settings, which a
/// box with many parameters has no use for.
velm::status kivowrapper_parameter_attr_override(void* box, velm::object* settings);
