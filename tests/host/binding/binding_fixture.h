/*
 * Gives the binding tests a host and the steps that register a class, make a box of it and reach
 * the object inside. A test calls make, which registers the class under the fixture's class_name
 * and asks the host for a box, then uses inside for the C++ object or call for a raw host method.
 * Handlers from a recorder keep their calls for later checks.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "quon.h"
#include "standin.h"

namespace lumo::quon {

using testing::ElementsAre;
using testing::IsEmpty;

inline std::ostream& operator<<(std::ostream& stream, const atom& value) {
    return stream << value.text();
}

/// Keeps what handlers were called with.
struct recorder {
    std::vector<atoms> lists;
    std::vector<int> inlets;
    std::vector<bool> on_main;

    // The handler writes through this recorder, so the recorder must stay at its address for as
    // long as the handler can run.
    handler answering(atoms result = {}) {
        return [this, result = std::move(result)](const atoms& list, int inlet_number) {
            lists.push_back(list);
            inlets.push_back(inlet_number);
            on_main.push_back(velm::systhread_ismainthread() != 0);
            return result;
        };
    }
};

using direct_message = message<threadsafe::any_thread>;

/// A host in which each test registers a class, as a newly loaded plug-in would.
class BindingTest : public testing::Test {
protected:
    explicit BindingTest(const standin::HostOptions& options = {}) : host(options) { start_a_new_plug_in(); }

    /// The host keeps its classes for good, so each gets a name of its own.
    void start_a_new_plug_in() {
        static int count = 0;
        class_name = "sample" + std::to_string(++count);
        // With this_class left set, the next registration would do nothing.
        this_class = nullptr;
        this_class_dummy_constructed = false;
    }

    template <class T>
    void register_class() {
        wrap_as_velm_external<T>("sample", class_name.c_str(), nullptr);
    }

    template <class T>
    standin::Box make(const standin::Atoms& arguments = {}) {
        register_class<T>();
        return host.makeBox(class_name, arguments);
    }

    template <class T>
    static T& inside(const standin::Box& box) {
        return static_cast<quonwrap<T>*>(box.object())->instance();
    }

    /// Calls a method of the box with the host's own signature for it.
    template <class Result = void, class... Values>
    static Result call(const standin::Box& box, const char* method, Values... values) {
        const velm::method function = velm::object_getmethod(box.object(), symbol(method));
        if (!function) throw std::runtime_error(std::string("no method ") + method);
        // The function type is built from the argument types exactly as passed, so a long
        // parameter needs 1L and not 1.
        return velm::from_method<Result(void*, Values...)>(function)(box.object(), values...);
    }

    static std::vector<std::string> console_errors() {
        std::vector<std::string> texts;
        // Taking the lines empties the console, so a check sees just the errors since the last
        // one; posts and warnings are dropped.
        for (const standin::ConsoleLine& line : standin::takeConsoleLines()) {
            if (line.level == standin::ConsoleLine::Error) texts.push_back(line.text);
        }
        return texts;
    }

    standin::Host host;
    std::string class_name;
};

class ThreadedBindingTest : public BindingTest {
protected:
    ThreadedBindingTest() : BindingTest({.threading = standin::Threading::Threaded}) {}
};

}  // namespace lumo::quon
