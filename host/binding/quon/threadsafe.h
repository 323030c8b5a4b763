#pragma once

namespace lumo::quon {

/// Where the code of a message or an attribute may run. A call from any other thread is moved to the main
/// one.
enum class threadsafe {
    as_owner = 0,     ///< On any thread when the owning class says `any_thread`, else on the main thread.
    main_thread = 1,  ///< On the main thread, whatever the owning class says.
    any_thread = 2,   ///< On the thread that calls.
};

}  // namespace lumo::quon
