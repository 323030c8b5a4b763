#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <string>
#include <utility>

#include "quon/latest_slot.h"
#include "quon/lifeline.h"
#include "quon/object_base.h"
#include "quon/threadsafe.h"
#include "quon/waiting_list.h"

namespace lumo::quon {

/// How the host calls a message.
using message_type = velm::type_code;

/// A named handler of an object; `message` gives it a thread rule.
///
/// "integer" and "number" stand for the host's "int" and "float". Names that the host keeps for itself
/// ("notify", "setup"...) always take direct calls. In a class tagged "multitouch" the mouse messages get
/// the prefix "mt_".
class message_base {
public:
    message_base(object_base& owner, const std::string& name, handler function, quon::description text = {},
                 message_type type = velm::takes_list);
    message_base(const message_base&) = delete;
    message_base& operator=(const message_base&) = delete;
    virtual ~message_base() = default;

    /// [any] Gives the handler's result, or an empty list when the call was deferred or dropped.
    /// `no_inlet` stands for the inlet through which the host's current message reached the box.
    virtual atoms operator()(const atoms& list, int inlet_number = no_inlet) = 0;
    virtual atoms operator()(const atom& value, int inlet_number = no_inlet) = 0;

    symbol name() const { return name_; }
    message_type type() const { return type_; }
    const quon::description& description() const { return description_; }

protected:
    object_base& owner() const { return owner_; }
    int resolve_inlet(int inlet_number) const;
    /// [any] For a message that is moved to the main thread: whether it may run on this one.
    bool runs_here() const;
    /// [any] The list, as it may wait for another thread.
    waiting_list waiting_copy(const atoms& list) const;
    atoms run(const atoms& list, int inlet_number) const { return handler_(list, inlet_number); }

private:
    object_base& owner_;
    handler handler_;
    message_type type_;
    symbol name_;
    quon::description description_;
};

/// What a message that is moved to the main thread keeps of the calls that wait for it.
enum class waiting {
    every_call,   ///< Three at most, run in order; a fourth is dropped.
    latest_call,  ///< The newest alone, in place of an older one: for a message that carries a state.
};

template <threadsafe thread_rule = threadsafe::as_owner, waiting kept = waiting::every_call>
class message;

/// A message that runs on the thread that calls it, without locking or allocating.
template <>
class message<threadsafe::any_thread> : public message_base {
public:
    using message_base::message_base;

    atoms operator()(const atoms& list, int inlet_number = no_inlet) override;
    /// Passes the inlet number on as it is.
    atoms operator()(const atom& value, int inlet_number = no_inlet) override;
};

/// One call that waits for the main thread.
struct deferred_message {
    waiting_list arguments;
    int inlet_number = no_inlet;

    using ring = moodycamel::ReaderWriterQueue<deferred_message>;

    /// [main] Takes the oldest call out of the ring; false when none waits.
    bool pop(ring& waiting) { return waiting.try_dequeue(*this); }
};

/// A message that runs on the main thread, unless its whole class is safe on any.
///
/// A call from another thread never waits: it is kept for the main thread, in order, and dropped when three
/// are waiting already. Two other threads must not call one message at the same moment.
template <>
class message<threadsafe::as_owner> : public message_base {
public:
    using message_base::message_base;

    atoms operator()(const atoms& list, int inlet_number = no_inlet) override;
    atoms operator()(const atom& value, int inlet_number = no_inlet) override;

private:
    /// [main] Replays the oldest call of the message that the host hands back in place of a selector.
    static velm::deferred_call defer_callback;

    deferred_message::ring waiting_{2};  ///< Rounded up to four slots, of which one stays free.
    /// What the host's deferred calls carry. It goes first, so that no call reaches the ring as it goes.
    lifeline lifeline_{this};
};

/// A message that runs on the main thread, unless its whole class is safe on any, and whose newest call is
/// the one that counts, as when it tells a state.
///
/// A call from another thread never waits: it is kept for the main thread in place of one that still waits,
/// which is dropped; a call on the main thread drops it too. Two other threads must not call one message at
/// the same moment.
template <>
class message<threadsafe::as_owner, waiting::latest_call> : public message_base {
public:
    using message_base::message_base;

    atoms operator()(const atoms& list, int inlet_number = no_inlet) override;
    atoms operator()(const atom& value, int inlet_number = no_inlet) override;

private:
    /// [main] Runs the call that waits, if one does.
    static velm::deferred_call defer_callback;

    /// A call that was replaced is let go by the calling thread, when it writes the call's place again.
    latest_slot<deferred_message> waiting_;
    /// What the host's deferred calls carry. It goes first, so that no call reaches the slot as it goes.
    lifeline lifeline_{this};
};

}  // namespace lumo::quon
