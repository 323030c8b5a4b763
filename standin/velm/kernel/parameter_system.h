#pragma once

namespace standin {

/// [main] A box's object in the parameter system, or null. It has the long attributes "parameter_kind",
/// "parameter_flags" and "parameter_initial_editable".
void* parameterSettingsOf(const void* box);

}  // namespace standin
