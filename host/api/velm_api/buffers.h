#pragma once

#include "velm_api/records.h"

namespace lumo::velm {

/// A host object of class "buffer~": interleaved 32-bit samples under a name.
///
/// It is made by `object_new_imp` in "box" with (symbol* class name, long count, const atom* atoms), the
/// first atom being its name. Buffers of one name share their samples: making a second does not clear
/// them, and freeing one does not take them from the rest. Resizing, and freeing the last, wait for the
/// unlock. The message "replace" (a file name) and the attribute "url" fill it from a sound file.
///
/// A direct call lets it use a plug-in's memory; nonzero for success.
///   "set_external_sampleptr"(float* memory, long frames, long channels, long was_empty)
///       [real-time] Also while locked. The buffer takes the memory later, on the main thread, unless a
///       newer request comes first, and shows it until it is given other samples. The memory stays the
///       lender's. There is no call that takes it back. Fails, rarely, when another thread is making a
///       request.
/// It has no other methods and no other attributes.
struct buffer;

/// A host object that finds the buffer of a name whenever there is one.
struct buffer_ref;

/// [main] The caller frees the reference with `object_free`.
VELM_API buffer_ref* buffer_ref_new(void* owner, symbol* name);
/// [main] Follows another name from now on, also while another thread uses the reference.
VELM_API void buffer_ref_set(buffer_ref* reference, symbol* name);
/// [real-time] Nonzero when a buffer of the name exists.
VELM_API long buffer_ref_exists(const buffer_ref* reference);
/// [real-time] The buffer, or null. The buffer may be freed on the main thread at any time, but not before a
/// block that looked it up has ended; so look it up anew in every block.
VELM_API buffer* buffer_ref_getobject(const buffer_ref* reference);
/// [any] Takes the notifications that reach the reference's owner.
VELM_API status buffer_ref_notify(buffer_ref* reference, symbol* name_space, symbol* message, void* sender,
                                  void* data);

// Each call below tolerates a null buffer, as one without samples.

/// [real-time] The samples; they and the buffer's size and rate then hold still until the unlock. Any number
/// may lock at once. Null, with nothing locked, during an edit and for an empty buffer.
VELM_API float* buffer_locksamples(buffer* target);
/// [real-time] Once for each lock that gave samples.
VELM_API void buffer_unlocksamples(buffer* target);

/// [real-time]
VELM_API long buffer_getchannelcount(const buffer* source);
VELM_API long buffer_getframecount(const buffer* source);
VELM_API double buffer_getsamplerate(const buffer* source);

/// [real-time] Says that the samples were written to.
VELM_API status buffer_setdirty(buffer* target);

struct buffer_info {
    float* samples;
    long frames;
    long channels;
    double sample_rate;
};

/// [main] Begins an edit, waiting until every lock has ended; so the caller must hold none.
VELM_API status buffer_edit_begin(buffer* target);
/// [main] The samples are the caller's to change until the edit ends.
VELM_API status buffer_getinfo(const buffer* source, buffer_info* info);
/// [main] Ends the edit; nonzero `changed` says that the samples were written to.
VELM_API status buffer_edit_end(buffer* target, long changed);

}  // namespace lumo::velm
