/*
 * Exposes the patcher's parameters as host attributes. makeFor() picks a kind for each parameter,
 * and make() builds an attribute whose setter and getter go through the router, so the patcher's
 * value is the one that counts. In the other direction, touch() tells the host that a value has
 * changed, at once or by way of a flag for each parameter and a timer.
 */
#include "parameter_attributes.h"

#include <algorithm>

namespace {

// Each kind of attribute says how a parameter's value is shown, and which value an atom asks for.

struct NumberKind {
    double show(double value) const { return value; }
    std::optional<double> read(const quon::atom& atom) const { return atom.as_float(); }
    quon::atoms choices() const { return {}; }
};

struct OnOffKind {
    // Anything above zero is on, so 0.3 is set as 1 and -1 as 0. A symbol gives no value, and the
    // set is ignored.
    bool show(double value) const { return value > 0; }
    std::optional<double> read(const quon::atom& atom) const {
        return atom.is_number() ? std::optional<double>(show(atom.as_float())) : std::nullopt;
    }
    quon::atoms choices() const { return {}; }
};

struct EnumerationKind {
    std::vector<quon::symbol> names;  ///< At least one.

    // Clamps before it truncates, so the index is always in range: of three names, 1.9 shows the
    // second and 7 the third.
    quon::symbol show(double value) const { return names[KIVO::truncateTo<size_t>(withinRange(value))]; }
    std::optional<double> read(const quon::atom& atom) const {
        // A number keeps its fraction: with three names, 1.9 reaches the patcher as 1.9, while 7
        // becomes 2.
        if (atom.is_number()) return withinRange(atom.as_float());
        const auto found = std::find(names.begin(), names.end(), atom.as_symbol());
        // A name stands for its position, counted from 0. An unknown name gives no value.
        return atom.is_symbol() && found != names.end() ? std::optional<double>(found - names.begin())
                                                        : std::nullopt;
    }
    quon::atoms choices() const { return {names.begin(), names.end()}; }

    double withinRange(double value) const {
        // Needs at least one name, or the subtraction would wrap around; makeFor() sees to that by
        // its test of the steps.
        return std::clamp(value, 0.0, static_cast<double>(names.size() - 1));
    }
};

}  // namespace

ParameterAttributes::ParameterAttributes(quon::object_base& owner, const KIVO::ParameterInterface& parameters,
                                         EventRouter& router)
    : mOwner(owner), mRouter(router) {
    for (KIVO::ParameterIndex index = 0; index < parameters.getNumParameters(); ++index) {
        // A parameter without an attribute still adds a null entry, so that positions equal
        // parameter indices.
        mParameterAttributes.push_back(makeFor(parameters, index));
    }
    mConstructed = true;
    // Atomics can be neither copied nor moved, so the vector is built at its full size and never
    // grows.
    mTouchesWaiting = std::vector<std::atomic<bool>>(mParameterAttributes.size());
    mTouchTimer.emplace(owner, asHandler([this] { touchWaiting(); }));
}

void ParameterAttributes::touch(KIVO::ParameterIndex index) {
    if (index >= mParameterAttributes.size() || !mParameterAttributes[index]) return;
    if (!velm::systhread_isaudiothread() && !mPassingOnTouches) return touchNow(index);
    // The flag must be set before the timer is started, or the tick could run without seeing it.
    mTouchesWaiting[index] = true;
    mTouchTimer->delay(0);
}

void ParameterAttributes::touchWaiting() {
    // The host's read may apply what waits for the engine, whose changes touch again. Those wait for the
    // next tick, so that no touch is made inside the host's read of another.
    mPassingOnTouches = true;
    // Lowers the flag however the function is left; if it stayed up, every later touch would be
    // put off.
    const KIVO::ScopeExit passedOn([this] { mPassingOnTouches = false; });
    for (KIVO::ParameterIndex index = 0; index < mTouchesWaiting.size(); ++index) {
        // The flag is cleared before the touch, not after. A change that comes during the host's
        // read sets it again and gets another tick, where clearing it afterwards would lose that
        // change.
        if (mTouchesWaiting[index].exchange(false)) touchNow(index);
    }
}

void ParameterAttributes::touchNow(KIVO::ParameterIndex index) const {
    velm::object_attr_touch(mOwner.host_object(), mParameterAttributes[index]->name());
}

template <typename Kind>
ParameterAttributes::Attribute ParameterAttributes::make(KIVO::ParameterIndex index, quon::symbol name,
                                                         double initialValue, const Kind& kind) {
    // The lambdas hold their own copy of the kind, since the one passed in is gone once the
    // constructor has moved on. A value that the kind cannot read leaves the parameter as it was.
    const quon::setter set = [this, index, kind](const quon::atoms& list, int /*inlet*/) {
        if (!mConstructed || list.empty()) return list;
        if (const auto value = kind.read(list[0])) mRouter.setParameterValue(index, *value);
        return list;
    };
    // Asks the router on each read and does not rely on what was last set, so changes made by the
    // patcher show as well.
    const quon::getter get = [this, index, kind] {
        return quon::atoms{kind.show(mRouter.getParameterValue(index))};
    };
    using Typed = quon::attribute<decltype(kind.show(0)), quon::threadsafe::any_thread>;
    return std::make_unique<Typed>(mOwner, name, kind.show(initialValue), set, get,
                                   quon::range{kind.choices()});
}

ParameterAttributes::Attribute ParameterAttributes::makeFor(const KIVO::ParameterInterface& parameters,
                                                            KIVO::ParameterIndex index) {
    KIVO::ParameterInfo info;
    parameters.getParameterInfo(index, &info);
    // Leaves out parameters that are not numbers, are hidden or serve debugging; the constructor
    // stores the null.
    if (info.type != KIVO::ParameterTypeNumber || !info.visible || info.debug) return nullptr;

    const quon::symbol name = parameters.getParameterId(index);
    if (!info.enumValues || info.steps < 1) return make(index, name, info.initialValue, NumberKind{});

    const EnumerationKind enumeration{{info.enumValues, info.enumValues + info.steps}};
    // Only the exact names "0" and "1", in this order, make a switch. "off" and "on" stay a choice
    // of two names.
    const bool isOnOff = enumeration.names == std::vector<quon::symbol>{"0", "1"};
    return isOnOff ? make(index, name, info.initialValue != 0, OnOffKind{})
                   : make(index, name, info.initialValue, enumeration);
}

// Changes only the settings object that the host passes in; the box itself is not used.
velm::status kivowrapper_parameter_attr_override(void* /*box*/, velm::object* settings) {
    const auto setProperty = [settings](const char* attribute, const char* property, const char* value) {
        return velm::object_attr_addattr_parse(settings, attribute, property, quon::k_sym_long, 0, value);
    };
    setProperty("parameter_initial_enable", "invisible", "1");
    setProperty("parameter_initial", "invisible", "1");
    // Sets the value of this setting, where the other calls change properties of a setting.
    velm::object_attr_setlong(settings, quon::symbol("parameter_initial_editable"), 0);
    setProperty("parameter_initial", "inspector", "0");
    return setProperty("parameter_invisible", "invisible", "1");
}
