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
};

/// The calls that wait for the main thread, as `kept` says. Each keeps a call from another thread without
/// waiting, locking or allocating, and says whether the main thread must be asked to replay one.
template <waiting kept>
class waiting_calls;

/// In order; a call that finds three waiting is dropped.
template <>
class waiting_calls<waiting::every_call> {
public:
    /// [other thread] True when the call was kept.
    bool keep(deferred_message call) { return ring_.try_enqueue(std::move(call)); }
    /// [main] Takes the oldest; false when none waits.
    bool take(deferred_message& call) { return ring_.try_dequeue(call); }
    /// [main] A call that runs on the main thread leaves those that wait as they are.
    void overtake() {}

private:
    moodycamel::ReaderWriterQueue<deferred_message> ring_{2};  ///< Rounded up to four slots, one kept free.
};

/// The newest alone: a call takes the place of one that waits, which is dropped.
template <>
class waiting_calls<waiting::latest_call> {
public:
    /// [other thread] True when no call waited, so that one replay is asked for each that finds none; a
    /// replay that finds none does nothing.
    bool keep(deferred_message call) { return slot_.put(std::move(call)); }
    /// [main]
    bool take(deferred_message& call) { return slot_.take(call); }
    /// [main] A call that still waits is older than one that runs now, and must not undo it when it runs.
    void overtake() {
        deferred_message older;
        slot_.take(older);
    }

private:
    /// A call that was replaced is let go by the calling thread, when it writes the call's place again.
    latest_slot<deferred_message> slot_;
};

/// A message that runs on the main thread, unless its whole class is safe on any.
///
/// A call from another thread never waits: it is kept for the main thread as `kept` says, and a call that is
/// not kept is dropped. Two other threads must not call one message at the same moment.
template <waiting kept>
class message<threadsafe::as_owner, kept> : public message_base {
public:
    using message_base::message_base;

    atoms operator()(const atoms& list, int inlet_number = no_inlet) override;
    atoms operator()(const atom& value, int inlet_number = no_inlet) override;

private:
    /// [main] Replays a call that waits, if one does.
    static velm::deferred_call defer_callback;

    waiting_calls<kept> waiting_;
    /// What the host's deferred calls carry. It goes first, so that no call reaches the waiting ones as they
    /// go.
    lifeline lifeline_{this};
};

extern template class message<threadsafe::as_owner, waiting::every_call>;
extern template class message<threadsafe::as_owner, waiting::latest_call>;

}  // namespace lumo::quon
