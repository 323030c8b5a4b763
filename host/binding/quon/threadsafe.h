#pragma once

namespace lumo::quon {

/// Where a message or an attribute's setter may run. A call from elsewhere is moved to the main thread.
enum class threadsafe {
    as_owner = 0,     ///< On any thread when the owning class says `any_thread`, else on the main thread.
    main_thread = 1,  ///< On the main thread, whatever the owning class says.
    any_thread = 2,   ///< On the thread that calls.
};

}  // namespace lumo::quon
