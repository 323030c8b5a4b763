#pragma once

#include <string>
#include <utility>

#include "quon/outlet_queue.h"
#include "quon/port.h"

namespace lumo::quon {

/// What an outlet does with a send from a thread that fails its check.
enum class thread_action { send_later = 0 };

class outlet_base : public port {
public:
    /// [main] Makes the host's outlet, which the box owns. Until then a send goes nowhere.
    velm::outlet* create();

protected:
    outlet_base(object_base& owner, std::string text, std::string type);

    void send_now(const atoms& list) const;

private:
    velm::outlet* host_outlet_ = nullptr;
};

/// An outlet of a box.
template <thread_check check = thread_check::unchecked, thread_action = thread_action::send_later>
class outlet : public outlet_base {
public:
    outlet(object_base& owner, std::string text, std::string type = {})
        : outlet_base(owner, std::move(text), std::move(type)) {}

    /// [any] A list that begins with a number goes out as a list; otherwise its first atom names the message.
    /// An empty list sends nothing, and one of more than 32767 atoms only gives a console error.
    /// An unchecked outlet sends on the calling thread, without locking or allocating.
    void send(const atoms& list) { outlet_call_is_safe<check>() ? send_now(list) : queue_.push(list); }

private:
    outlet_queue queue_{check, [this](const atoms& list) { send_now(list); }};
};

}  // namespace lumo::quon
