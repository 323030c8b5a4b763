#pragma once

/// Which edition of Velm a box runs in. Fixed for the life of the box.
struct Edition {
    bool mIsInStave = false;    ///< The DAW-hosted edition; otherwise the stand-alone one.
    bool mIsZkoDevice = false;  ///< The box's device is a "zko_device", whose messages keep their time.

    /// [main] Asks the patcher in which a box is being made.
    static Edition ofNewBox();
};
