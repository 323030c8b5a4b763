/*
 * Checks how classes get registered and how their objects are created, and what remains when
 * either fails. Small classes serve as probes: one keeps a diary of its start-up steps, one throws
 * at a chosen stage, one opts out of having a box. Registration works through the fixture's
 * class_name and the global this_class, which stays null after a failure and blocks further
 * registrations after a success; creation goes through make or straight through wrapper_new.
 */
#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using BoxLifecycle = BindingTest;
using Registration = BindingTest;

struct bare : object<bare> {};

struct diarist : object<diarist> {
    explicit diarist(const atoms& list) {
        // Runs the functions of the argument members here, in the middle of construction, so 4 is
        // noted before the 0.5 below. The given @gain waits until after setup.
        process_arguments(list);
        gain = {0.5};
    }

    handler note(const char* what) {
        return [this, what](const atoms& list, int) {
            diary.push_back({what, list.at_or_zero(0), standin::outletTypes(host_object()).size()});
            return list;
        };
    }

    // Members are initialised in order of declaration, so these two see the object before its
    // other members exist.
    void* host_at_first = host_object();
    bool initialised_at_first = initialised();
    bare nested;
    // Must come before gain, whose default of 1 calls the handler during member initialisation and
    // so already writes here.
    std::vector<atoms> diary;  ///< What happened, with which atom, and how many outlets the host had then.
    outlet<> out{*this, ""};
    argument skipped{*this, {"skipped"}};
    argument second{*this, {"second"}, [this](const atom& value) { note("argument")({value}, no_inlet); }};
    argument third{*this, {"third"}, [this](const atom& value) { note("too many")({value}, no_inlet); }};
    attribute<double> gain{*this, "gain", 1, note("gain")};
    message<> setup{*this, "setup", note("setup")};
    // The notification's name is the third atom, after the box and a first symbol.
    direct_message notify{*this, "notify",
                          [this](const atoms& list, int) { return note("notify")({list[2]}, 0); }};
};

TEST_F(BoxLifecycle, RunsConstructorThenSetUpThenAttributeArgumentsAndHearsItself) {
    const standin::Box box = make<diarist>({3, 4, "@gain", 5});
    velm::object_notify(box.object(), symbol("news"), nullptr);
    // The 3 goes to an argument without a function and leaves no entry, and the third argument is
    // not given. The outlet count changes from 0 to 1 because the host's outlets are made between
    // the constructor and setup.
    EXPECT_THAT(inside<diarist>(box).diary,
                ElementsAre(atoms{"gain", 1.0, 0}, atoms{"argument", 4, 0}, atoms{"gain", 0.5, 0},
                            atoms{"setup", 0, 1}, atoms{"gain", 5, 1}, atoms{"notify", "news", 1}));
}

TEST_F(BoxLifecycle, OnlyTheObjectOfABoxHasAHostObjectAndHasItFromTheStart) {
    const standin::Box box = make<diarist>();
    const diarist& self = inside<diarist>(box);
    EXPECT_EQ(self.host_at_first, box.object());
    EXPECT_FALSE(self.initialised_at_first);
    EXPECT_TRUE(self.initialised());
    EXPECT_EQ(self.class_name(), symbol(class_name));
    EXPECT_EQ(self.nested.host_object(), nullptr);
    EXPECT_EQ(bare().host_object(), nullptr);
}

TEST_F(BoxLifecycle, BorrowsTheHostsBoxDictionaryAndNothingElseOfThatName) {
    const standin::Dictionary offered(velm::dictionary_new());
    {
        const standin::ScopedBinding binding("#D", offered.get());
        EXPECT_EQ(bare().box_dictionary(), offered.get());
    }
    // Still the single share of offered, so box_dictionary neither keeps nor releases one.
    EXPECT_EQ(standin::sharesOf(offered.get()), 1);

    const standin::ScopedBinding binding("#D", k_sym_velm.bound());
    const bare self;
    EXPECT_TRUE(atom(self.box_dictionary()).is_dictionary());
}

/// Fails at the stage that `failing` names.
struct fragile : object<fragile>, vector_operator<> {
    static inline std::string failing;
    // Each instance holds a copy in life, so a use count of 1 means that no instance is left.
    static inline const auto lives = std::make_shared<int>();

    fragile() { reach("constructor"); }
    void operator()(audio_bundle, audio_bundle) override {}

    static atoms reach(const std::string& stage) {
        // The percent sign shows that the text reaches the console as it is and is not read as a
        // format.
        if (stage == failing) throw std::runtime_error("100%s broken in " + stage);
        return {};
    }

    std::shared_ptr<int> life = lives;
    message<> setup{*this, "setup", [](const atoms&, int) { return reach("setup"); }};
    message<> class_setup{*this, "velmclass_setup", [](const atoms&, int) { return reach("class"); }};
};

TEST_F(BoxLifecycle, AFailedCreationIsReportedAndLeavesNothingBehind) {
    fragile::failing = "";
    // Registration constructs an object too, so it has to succeed before a stage is made to fail.
    register_class<fragile>();
    for (const std::string stage : {"constructor", "setup"}) {
        fragile::failing = stage;
        EXPECT_EQ(wrapper_new<fragile>(symbol(class_name), 0, nullptr), nullptr);
        EXPECT_THAT(console_errors(), ElementsAre("100%s broken in " + stage));
        EXPECT_EQ(fragile::lives.use_count(), 1);
    }

    fragile::failing = "";
    // One atom more than the limit of 32767 that the error names.
    const std::vector<atom> too_many(32768, 0);
    EXPECT_EQ(wrapper_new<fragile>(symbol(class_name), std::ssize(too_many), too_many.data()), nullptr);
    EXPECT_THAT(console_errors(), ElementsAre(testing::HasSubstr("32767")));
}

TEST_F(Registration, ReportsAFailureAndRegistersNothing) {
    for (const std::string stage : {"constructor", "class"}) {
        fragile::failing = stage;
        register_class<fragile>();
        EXPECT_THAT(console_errors(), ElementsAre("100%s broken in " + stage));
        EXPECT_FALSE(this_class || standin::describeClass(class_name));
        EXPECT_EQ(fragile::lives.use_count(), 1);
    }

    register_class<bare>();
    this_class = nullptr;
    register_class<bare>();
    EXPECT_THAT(console_errors(), testing::Contains(testing::HasSubstr("may be taken")));
    EXPECT_EQ(this_class, nullptr);
}

TEST_F(Registration, HappensOnceAndTurnsErrorsIntoExceptions) {
    testing::internal::CaptureStderr();
    error("mild");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "mild\n");

    register_class<bare>();
    fragile::failing = "constructor";
    // Would report a failing constructor if it ran; this_class is set, so nothing is constructed
    // and no error appears.
    register_class<fragile>();
    EXPECT_THAT(console_errors(), IsEmpty());
    EXPECT_EQ(this_class, velm::class_findbyname(k_sym_box, symbol(class_name)));
    EXPECT_THROW(error("grave"), std::runtime_error);
}

struct reclusive : object<reclusive> {
    // This member puts the class in the nobox namespace, and the next keeps it out of a library
    // host.
    int register_nobox = 1;
    int library_host_check = 1;
    recorder calls;
    message<> class_setup{*this, "velmclass_setup", calls.answering()};
};

TEST_F(Registration, ReadsTheCallersInstanceAndShowsItTheClass) {
    reclusive instance;
    wrap_as_velm_external("reclusive", class_name.c_str(), nullptr, &instance);
    EXPECT_THAT(instance.calls.lists, ElementsAre(atoms{this_class}));
    EXPECT_TRUE(standin::describeClass(class_name, "nobox"));
    EXPECT_FALSE(standin::describeClass(class_name, "box"));
}

struct LibraryHost : BindingTest {
    LibraryHost() : BindingTest({.isLibrary = true}) {}
};

TEST_F(LibraryHost, GetsOnlyTheClassesThatDoNotObject) {
    register_class<reclusive>();
    EXPECT_EQ(this_class, nullptr);
    register_class<bare>();
    EXPECT_NE(this_class, nullptr);
}

TEST(HostClassName, ComesFromANameOrFromThePathOfASourceFile) {
    const std::pair<const char*, const char*> cases[] = {{"src/foo_tilde.cpp", "foo~"},
                                                         {"dir\\bar.cpp", "bar"},
                                                         {"baz.cpp.old", "baz.cpp.old"},
                                                         {"a\\b/c\\d", "c\\d"},
                                                         {"quib_mono_24~", "quib_mono_24~"}};
    for (const auto& [given, name] : cases) EXPECT_EQ(host_class_name(given), name);
}

}  // namespace
}  // namespace lumo::quon
