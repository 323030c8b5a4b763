#pragma once

namespace standin {

/// [any] Ends every attachment to and of an object, and waits until no other thread is notifying it.
void dropAttachments(const void* object);

}  // namespace standin
