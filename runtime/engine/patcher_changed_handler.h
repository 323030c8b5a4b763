#pragma once

namespace KIVO {

class PatcherChangedHandler {
public:
    virtual ~PatcherChangedHandler() = default;

    /// Called on the installing thread after each installation, before blocks may run again.
    virtual void patcherChanged() = 0;
};

}  // namespace KIVO
