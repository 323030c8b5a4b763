#pragma once

// The host's functions and the binding framework, under the short names that this folder uses.

#include "quon.h"
#include "velm_api.h"

namespace quon = lumo::quon;
namespace velm = lumo::velm;

/// A message that runs on the thread that sends it.
using DirectMessage = quon::message<quon::threadsafe::any_thread>;

/// A message that is moved to the main thread.
using MainThreadMessage = quon::message<quon::threadsafe::as_owner>;

/// A message that is moved to the main thread and tells a state, so that only its newest call counts.
using MainThreadState = quon::message<quon::threadsafe::as_owner, quon::waiting::latest_call>;

/// The framework's handler for an action that takes and gives nothing.
template <typename Action>
quon::handler asHandler(Action action) {
    return [action](const quon::atoms& /*list*/, int /*inlet*/) {
        action();
        return quon::atoms{};
    };
}

/// The same for an action that takes the atoms.
template <typename Action>
quon::handler asListHandler(Action action) {
    return [action](const quon::atoms& list, int /*inlet*/) {
        action(list);
        return quon::atoms{};
    };
}
