/*
 * Keeps track of which clients are attached to which senders and passes a sender's messages to its
 * clients. `object_notify` works from a copy of the list and calls clients without the lock, so a
 * client may attach, detach or free objects while it is notified. Each call is therefore entered
 * as a delivery first, and `dropAttachments` waits for deliveries to the object that is being
 * freed.
 */
#include "kernel/notifications.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "kernel/lasting.h"
#include "kernel/objects.h"

namespace standin {
namespace {

struct Attachment {
    void* client;
    void* sender;
    velm::symbol* nameSpace;

    // Leaves out the name space, so a pair is attached once at most, and detaching needs no name
    // space.
    bool operator==(const Attachment& other) const {
        return client == other.client && sender == other.sender;
    }
};

struct Attachments {
    struct Delivery {
        const void* client;
        std::thread::id thread;
    };

    std::mutex mutex;
    std::condition_variable deliveryEnded;
    std::vector<Attachment> all;
    // A list, because each delivery keeps an iterator to its own entry while other threads add and
    // remove theirs.
    std::list<Delivery> deliveries;

    bool holds(const Attachment& attachment) const {
        return std::find(all.begin(), all.end(), attachment) != all.end();
    }
};

/// Keeps a client from being freed by another thread while it is notified.
class ScopedDelivery {
public:
    explicit ScopedDelivery(const Attachment& attachment) {
        const std::lock_guard lock(attachments_.mutex);
        // The copied attachment may have ended since. It is looked up first because an attachment
        // still listed shows that its client has not yet got past `dropAttachments`, so its state
        // can be read.
        if (!attachments_.holds(attachment) || isBeingFreed(attachment.client)) return;
        entry_ = attachments_.deliveries.insert(attachments_.deliveries.end(),
                                                {attachment.client, std::this_thread::get_id()});
        begun_ = true;
    }

    ~ScopedDelivery() {
        if (!begun_) return;
        const std::lock_guard lock(attachments_.mutex);
        attachments_.deliveries.erase(entry_);
        attachments_.deliveryEnded.notify_all();
    }

    /// False when the attachment has ended in the meantime.
    explicit operator bool() const { return begun_; }

private:
    Attachments& attachments_ = lasting<Attachments>();
    std::list<Attachments::Delivery>::iterator entry_;
    bool begun_ = false;
};

std::vector<Attachment> attachmentsTo(const void* sender) {
    auto& attachments = lasting<Attachments>();
    const std::lock_guard lock(attachments.mutex);
    std::vector<Attachment> found;
    std::copy_if(attachments.all.begin(), attachments.all.end(), std::back_inserter(found),
                 [sender](const Attachment& each) { return each.sender == sender; });
    return found;
}

}  // namespace

void dropAttachments(const void* object) {
    auto& attachments = lasting<Attachments>();
    std::unique_lock lock(attachments.mutex);
    // Removed before the wait, so that no new delivery to the object can begin while the current
    // ones run out.
    std::erase_if(attachments.all, [object](const Attachment& each) {
        return each.client == object || each.sender == object;
    });
    const auto entersObject = [object](const Attachments::Delivery& delivery) {
        // A delivery on this thread is not waited for: a client that is freed inside its own
        // notification would otherwise wait for itself for ever.
        return delivery.client == object && delivery.thread != std::this_thread::get_id();
    };
    attachments.deliveryEnded.wait(lock, [&] {
        return std::none_of(attachments.deliveries.begin(), attachments.deliveries.end(), entersObject);
    });
}

}  // namespace standin

namespace lumo::velm {

using namespace standin;

status object_attach_byptr_register(void* client, void* sender, symbol* name_space) {
    if (!client || !sender) return status_failed;
    const Attachment attachment{client, sender, name_space};
    auto& attachments = lasting<Attachments>();
    const std::lock_guard lock(attachments.mutex);
    // Attaching the same pair again succeeds but changes nothing, and the first name space stays.
    if (!attachments.holds(attachment)) attachments.all.push_back(attachment);
    return status_ok;
}

status object_detach_byptr(void* client, void* sender) {
    auto& attachments = lasting<Attachments>();
    const std::lock_guard lock(attachments.mutex);
    return std::erase(attachments.all, Attachment{client, sender, nullptr}) > 0 ? status_ok : status_failed;
}

status object_notify(void* sender, symbol* message, void* data) {
    if (!sender) return status_failed;
    for (const Attachment& attachment : attachmentsTo(sender)) {
        if (const ScopedDelivery delivery{attachment}) {
            callIfPresent<notify_method>(attachment.client, "notify", attachment.nameSpace, message, sender,
                                         data);
        }
    }
    return status_ok;
}

}  // namespace lumo::velm
