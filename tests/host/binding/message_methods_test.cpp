/*
 * Checks the functions that the host calls on a box, from the type codes they are registered with
 * to the atoms a handler receives and the results that go back. The talker keeps the latest
 * message's name and atoms in heard; a test sends through the box or calls the method with the
 * host's signature, compares heard, and sets answer to choose the result. The dial does the same
 * for mouse and touch, whose details arrive as a pointer to a ui_event in the first atom.
 */
#include <deque>
#include <map>

#include "binding_fixture.h"
#include "quon/ui_event.h"

namespace lumo::quon {
namespace {

using MessageMethods = BindingTest;

/// Has every message that the host knows, and a few that it does not.
struct talker : object<talker> {
    talker() {
        for (const char* name : {"bang",
                                 "dblclick",
                                 "okclose",
                                 "edclose",
                                 "loadbang",
                                 "dspstate",
                                 "anything",
                                 "int",
                                 "float",
                                 "getplaystate",
                                 "dictionary",
                                 "notify",
                                 "patchlineupdate",
                                 "fileusage",
                                 "paint",
                                 "focusgained",
                                 "focuslost",
                                 "oksize",
                                 "key",
                                 "savestate",
                                 "list",
                                 "dspsetup",
                                 "velmclass_setup"}) {
            // The type given here does not count for names that the host knows: bang, for one, is
            // registered with code 0 and int with 1, not as lists.
            declare(name, velm::takes_list);
        }
        declare("asked", velm::takes_list_answers);
        declare("texts", velm::takes_texts);
        declare("counted", velm::takes_integer);
    }

    void declare(const char* name, message_type type) {
        // Keeps the bare pointer to name, which stays valid because the names are string literals.
        const auto hear = [this, name](const atoms& list, int) {
            heard = {name};
            heard.append(list.begin(), list.end());
            return answer;
        };
        declared.emplace_back(*this, name, hear, "", type);
    }

    atoms heard;  ///< The latest message's name, then its atoms.
    atoms answer;
    // A deque, because adding to its end leaves the earlier messages at their addresses, and an
    // owner refers to its messages by address.
    std::deque<direct_message> declared;
};

TEST_F(MessageMethods, AreRegisteredWithTheHostsTypeCodes) {
    register_class<talker>();
    // The map is compared whole, so names left out matter too: velmclass_setup and dspsetup are
    // missing, savestate appears as appendtodictionary, and assist is there though talker does not
    // declare it. The integer message counted shares its code with list.
    const std::map<std::string, long> expected = {{"bang", 0},
                                                  {"int", 1},
                                                  {"float", 2},
                                                  {"dictionary", 3},
                                                  {"anything", 8},
                                                  {"list", 8},
                                                  {"counted", 8},
                                                  {"asked", 14},
                                                  {"texts", 9},
                                                  {"dblclick", 9},
                                                  {"okclose", 9},
                                                  {"edclose", 9},
                                                  {"loadbang", 9},
                                                  {"dspstate", 9},
                                                  {"getplaystate", 9},
                                                  {"notify", 9},
                                                  {"patchlineupdate", 9},
                                                  {"fileusage", 9},
                                                  {"paint", 9},
                                                  {"focusgained", 9},
                                                  {"focuslost", 9},
                                                  {"oksize", 9},
                                                  {"key", 9},
                                                  {"appendtodictionary", 9},
                                                  {"assist", 9}};
    EXPECT_EQ(standin::describeClass(class_name).value().methods, expected);
}

TEST_F(MessageMethods, PassOrdinaryMessagesOn) {
    standin::Box box = make<talker>();
    // The expected atoms start with the name the handler was declared under. A selector without a
    // message goes to anything with its own name as first atom, and an unregistered dictionary
    // name arrives as a null pointer.
    const std::tuple<const char*, standin::Atoms, atoms> cases[] = {
        {"bang", {}, {"bang"}},
        {"int", {3}, {"int", 3}},
        {"float", {0.5}, {"float", 0.5}},
        {"list", {1, "a"}, {"list", 1, "a"}},
        {"counted", {4}, {"counted", 4}},
        {"unheard_of", {1, 2.5}, {"anything", "unheard_of", 1, 2.5}},
        {"dictionary", {"unregistered"}, {"dictionary", static_cast<void*>(nullptr)}},
    };
    for (const auto& [selector, sent, heard] : cases) {
        box.send(selector, sent);
        EXPECT_EQ(inside<talker>(box).heard, heard);
    }

    // A count below 0 passes no atoms.
    call(box, "anything", velm::gensym("unheard_of"), -1L, static_cast<const velm::atom*>(nullptr));
    EXPECT_EQ(inside<talker>(box).heard, (atoms{"anything", "unheard_of"}));
}

TEST_F(MessageMethods, PassDirectCallsOn) {
    const standin::Box box = make<talker>();
    const atoms& heard = inside<talker>(box).heard;
    void* block = box.object();
    int a = 0, b = 0, c = 0;

    for (const char* name : {"dblclick", "okclose", "edclose", "loadbang"}) {
        call(box, name);
        EXPECT_EQ(heard, atoms{name});
    }
    // These pass the box itself ahead of the host's arguments, as do patchlineupdate, notify and
    // key; dspstate, fileusage and appendtodictionary pass the arguments alone.
    for (const char* name : {"paint", "focusgained", "focuslost"}) {
        call(box, name, &a);
        EXPECT_EQ(heard, (atoms{name, block, &a}));
    }
    call(box, "dspstate", 1L);
    EXPECT_EQ(heard, (atoms{"dspstate", 1}));
    call(box, "fileusage", &a);
    EXPECT_EQ(heard, (atoms{"fileusage", &a}));
    call(box, "appendtodictionary", &a);
    EXPECT_EQ(heard, (atoms{"savestate", &a}));
    call(box, "patchlineupdate", &a, 1L, &b, 2L, &c, 3L);
    EXPECT_EQ(heard, (atoms{"patchlineupdate", block, &a, 1, &b, 2, &c, 3}));
    call<long>(box, "notify", velm::gensym("space"), velm::gensym("free"), &a, &b);
    EXPECT_EQ(heard, (atoms{"notify", block, "space", "free", &a, &b}));
    call<long>(box, "key", &a, 1L, 2L, 3L);
    EXPECT_EQ(heard, (atoms{"key", block, &a, 1, 2, 3}));

    const velm::method texts = velm::object_getmethod(block, symbol("texts"));
    // The texts end at the null pointer. The leading selector is not passed on: the "texts" in
    // heard is the one that talker's handler puts there.
    velm::from_method<void(void*, const char*, ...)>(texts)(block, "texts", "x", "y", nullptr);
    EXPECT_EQ(heard, (atoms{"texts", "x", "y"}));
}

TEST_F(MessageMethods, ReturnTheResultAndZerosWhereItIsTooShort) {
    const standin::Box box = make<talker>();
    const auto results_of = [&](const atoms& answer) {
        inside<talker>(box).answer = answer;
        // Starting from -1 shows that a missing atom is written as 0 and not just left alone. An
        // answer of 7, 2.5 and 1 fills playing, position and looping in that order, while asked,
        // key and notify give back its first atom.
        atom typed = -1;
        velm::object_method_typed(box.object(), symbol("asked"), 0, nullptr, &typed);
        long playing = -1, looping = -1;
        double position = -1;
        call(box, "getplaystate", &playing, &position, &looping);
        const long key = call<long>(box, "key", nullptr, 0L, 0L, 0L);
        const long notified = call<long>(box, "notify", nullptr, nullptr, nullptr, nullptr);
        return atoms{typed, playing, position, looping, key, notified};
    };
    EXPECT_EQ(results_of({7, 2.5, 1}), (atoms{7, 7, 2.5, 1, 7, 7}));
    EXPECT_EQ(results_of({}), (atoms{0, 0, 0.0, 0, 0, 0}));

    velm::rectangle bounds{};
    // The answer is still the empty one from the last results_of, which gives a null pointer here.
    EXPECT_EQ(call<void*>(box, "oksize", &bounds), nullptr);
    inside<talker>(box).answer = {&bounds};
    EXPECT_EQ(call<void*>(box, "oksize", &bounds), &bounds);
}

struct dial : object<dial> {
    // The tag has drag registered as mt_mousedrag; wheel and double_click keep their plain names.
    static constexpr std::array<std::string_view, 1> class_tags{"multitouch"};
    bool is_ui_class() const override { return true; }

    ui_event event{};
    atoms rest;
    // Declared before the messages, which take it as they are initialised.
    handler keep = [this](const atoms& list, int) {
        // Copied, so that the event can be checked after the call has returned. The atoms after
        // the first go to rest.
        event = *list[0].as_object<ui_event>();
        rest = atoms(list.begin() + 1, list.end());
        return atoms{};
    };
    direct_message wheel{*this, "mousewheel", keep};
    direct_message double_click{*this, "mousedoubleclick", keep};
    direct_message drag{*this, "mousedrag", keep};

    recorder numbers;
    direct_message number{*this, "float", numbers.answering()};
};

TEST_F(MessageMethods, DescribeMouseAndTouchInOneRecord) {
    using testing::FieldsAre;
    const standin::Box box = make<dial>();
    const dial& self = inside<dial>(box);
    const auto view = standin::makeView({1, 2, 3, 4});
    // The y of 6 and the view's rectangle are the same in each call below, so the parameters cover
    // what can differ.
    const auto is_event = [&](int index, double x, int modifiers, int kind, std::array<double, 5> details) {
        return FieldsAre(box.object(), box.object(), view.get(), velm::patcherview_get_jgraphics(view.get()),
                         FieldsAre(1, 2, 3, 4), index, FieldsAre(x, 6), modifiers, kind, details,
                         ElementsAre(0, 0));
    };

    call(box, "mousedoubleclick", view.get(), velm::point{5, 6}, 7L);
    EXPECT_THAT(self.event, is_event(0, 5, 7, 1, {}));
    call(box, "mousewheel", view.get(), velm::point{8, 6}, 9L, 0.25, -0.5);
    EXPECT_THAT(self.event, is_event(0, 8, 9, 1, {}));
    // The two wheel amounts follow the event as atoms of their own; the event's last pair stays 0
    // even here.
    EXPECT_EQ(self.rest, (atoms{0.25, -0.5}));
    // The first field becomes the kind, 2, and the second the index, 3; is_event takes them the
    // other way round.
    const velm::touch_event touch{2, 3, {4, 6}, 5, {1, 2, 3, 4, 5}};
    call(box, "mt_mousedrag", view.get(), &touch);
    EXPECT_THAT(self.event, is_event(3, 4, 5, 2, {1, 2, 3, 4, 5}));
}

TEST_F(MessageMethods, AreAddedForIntegersAndForAUserInterfacesNotifications) {
    standin::Box box = make<dial>();
    // The dial declares float but not int, and the 3 still reaches that handler.
    box.send("int", {3});
    EXPECT_THAT(inside<dial>(box).numbers.lists, ElementsAre(atoms{3}));
    // The dial has no notify message of its own, yet the method exists and returns 0.
    EXPECT_EQ(call<long>(box, "notify", nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace lumo::quon
