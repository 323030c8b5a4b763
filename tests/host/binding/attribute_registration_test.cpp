#include <map>

#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using AttributeRegistration = BindingTest;
using property_map = std::map<std::string, standin::Atoms>;

struct inspected : object<inspected> {
    attribute<double> plain{*this, "plain", 0.5, range{{0, 1}}};
    attribute<bool> flag{*this, "flag", true, order{3}, category{"Sound"}, title{"A Flag"}};
    attribute<double> hidden{*this, "hidden", 0.5, visibility::hidden};
    attribute<int> sealed{*this, "sealed", 1, readonly{}, visibility::hidden, range{{1, 2}}};
    attribute<double> disabled{*this, "disabled", 0, visibility::disabled};
    attribute<symbol> mode{*this, "mode", "a", range{{"a", "b c"}}};
    attribute<int> choice{*this, "choice", 1, style::enumindex, range{{1, 2}}};
    attribute<symbol> fontname{*this, "fontname", "serif"};
    attribute<std::vector<int>> steps{*this, "steps", {1, 2}, range{{0, 10}}};
    attribute<double> length{*this, "length", 0.5, style::time, readonly{}};
    attribute<velm::colour> tint{*this, "tint", {}, default_colour{"accent"}};
};

TEST_F(AttributeRegistration, TellsTheHostEachAttributesTypeFlagsAndProperties) {
    register_class<inspected>();
    const auto attributes = standin::describeClass(class_name).value().attributes;
    velm::colour accent{};
    velm::object_parameter_color_get(nullptr, symbol("accent"), &accent);

    const std::tuple<const char*, const char*, long, property_map> cases[] = {
        {"plain", "float64", 0, {{"default", {0.5}}}},
        {"flag",
         "long",
         0,
         {{"default", {1}},
          {"style", {"onoff"}},
          {"order", {3}},
          {"category", {"Sound"}},
          {"label", {"A Flag"}}}},
        {"hidden", "float64", 512, {{"default", {0.5}}, {"invisible", {1}}}},
        {"sealed", "long", 514, {{"default", {1}}, {"invisible", {1}}}},
        {"mode", "symbol", 0, {{"default", {"a"}}, {"style", {"enum"}}, {"enumvals", {"a", "b c"}}}},
        {"choice", "long", 0, {{"default", {1}}, {"style", {"enumindex"}}, {"enumvals", {"1", "2"}}}},
        {"fontname", "symbol", 0, {{"default", {"serif"}}, {"style", {"font"}}}},
        {"steps", "long", 0, {{"default", {1, 2}}}},
        {"length", "time", 0, {{"default", {0.5}}, {"style", {}}}},
        {"tint",
         "float64",
         0,
         {{"style", {"rgba"}},
          {"defaultcolor", {"accent"}},
          {"defaultname", {accent.red, accent.green, accent.blue, accent.alpha}}}},
    };
    EXPECT_EQ(attributes.size(), std::size(cases));
    for (auto [name, type, flags, properties] : cases) {
        properties.insert({{"label", {name}}, {"order", {0}}});
        const standin::AttributeInfo& found = attributes.at(name);
        EXPECT_EQ(found.type, type) << name;
        EXPECT_EQ(found.flags, flags) << name;
        EXPECT_EQ(found.properties, properties) << name;
    }
    EXPECT_EQ(attributes.at("steps").most, 65535);
    EXPECT_EQ(attributes.at("mode").propertyTypes.at("default"), "symbol");
}

TEST_F(AttributeRegistration, WritesChoicesInQuotesAndAListsLimitsWithout) {
    const inspected self;
    EXPECT_EQ(self.mode.range_string(), R"("a" "b c" )");
    EXPECT_EQ(self.steps.range_string(), "0 10");
    EXPECT_EQ(self.tint.range_string(), "");
}

struct panel : object<panel> {
    bool is_ui_class() const override { return true; }
    attribute<double> fontsize{*this, "fontsize", 12};
    attribute<double> value{*this, "value", 0};
};

TEST_F(AttributeRegistration, HasAUserInterfacesAttributesSavedAndItsLookStyled) {
    register_class<panel>();
    const auto attributes = standin::describeClass(class_name).value().attributes;
    EXPECT_TRUE(attributes.at("fontsize").properties.contains("styled"));
    EXPECT_FALSE(attributes.at("value").properties.contains("styled"));
    EXPECT_EQ(attributes.at("value").properties.at("save"), standin::Atoms{1});
}

TEST_F(AttributeRegistration, LetsTheHostSetAndGetTheValueThroughMethods) {
    const standin::Box box = make<panel>();
    const atom sent = 2.5;
    EXPECT_EQ(call<velm::status>(box, "setvalueof", 1L, &sent), velm::status_ok);
    long count = 0;
    velm::atom* array = nullptr;
    EXPECT_EQ(call<velm::status>(box, "getvalueof", &count, &array), velm::status_ok);
    const memory_handle<velm::atom> owned(array);
    EXPECT_EQ(atoms::from_host(count, array), atoms{2.5});
}

TEST_F(AttributeRegistration, TheGetterReusesTheHostsArrayOnlyAtTheSameLength) {
    const standin::Box box = make<inspected>();
    long count = 1;
    auto* const given = static_cast<velm::atom*>(velm::sysmem_newptr(sizeof(velm::atom)));
    velm::atom* array = given;
    quon_attr_getter(box.object(), velm::class_findattr(this_class, symbol("plain")), &count, &array);
    EXPECT_EQ(array, given);
    quon_attr_getter(box.object(), velm::class_findattr(this_class, symbol("steps")), &count, &array);
    const memory_handle<velm::atom> owned(array);
    EXPECT_EQ(atoms::from_host(count, array), (atoms{1, 2}));
}

TEST_F(AttributeRegistration, AMatrixClassGetsItsOwnKindOfHostAttribute) {
    const inspected self;
    velm::velmclass* matrix =
        velm::class_new(class_name.c_str(), nullptr, nullptr, sizeof(velm::object), nullptr, 0);
    self.sealed.create(matrix, quon_attr_getter, quon_attr_setter, true);
    self.steps.create(matrix, quon_attr_getter, quon_attr_setter, true);
    velm::class_register(k_sym_box, matrix);

    const auto attributes = standin::describeClass(class_name).value().attributes;
    EXPECT_EQ(attributes.at("sealed").flags, 134480386);
    EXPECT_TRUE(attributes.at("sealed").properties.contains("invisible"));
    EXPECT_EQ(attributes.at("steps").flags, 134479872);
    EXPECT_EQ(attributes.at("steps").most, 65535);
}

}  // namespace
}  // namespace lumo::quon
