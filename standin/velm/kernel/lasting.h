#pragma once

namespace standin {

/// The process's one `State`. It is made on first use and never destroyed, because plug-ins call the host
/// from their static initialisers and destructors.
template <class State>
State& lasting() {
    static auto* const state = new State;
    return *state;
}

}  // namespace standin
