#include <cmath>

#include "binding_fixture.h"

namespace lumo::quon {
namespace {

atom of_type(std::int16_t type) {
    return velm::atom{type, {}};
}

TEST(Atom, HasATextWhateverItsType) {
    const standin::Dictionary dictionary(velm::dictionary_new());
    const std::pair<atom, const char*> cases[] = {
        {-3, "-3"},
        {0.5, "0.500000"},
        {"name", "name"},
        {dictionary.get(), "dictionary"},
        {static_cast<void*>(nullptr), "NULL"},
        {of_type(velm::atom_semicolon), ";"},
        {of_type(velm::atom_comma), ","},
        {of_type(velm::atom_nothing), "?"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.text(), text);
}

TEST(Atom, IsConvertedToCompareWithAValueButNotWithAnotherAtom) {
    int target = 0;
    EXPECT_TRUE(atom(2) == true && atom(0) == false && atom(2.9) == 2 && atom(-1) == -1L && atom(2) == 2.0);
    EXPECT_TRUE(atom("a") == "a" && atom("a") == symbol("a") && atom("a") != velm::gensym("b"));
    EXPECT_TRUE(atom(&target) == &target && atom(250) == time_value(250.0));
    EXPECT_TRUE(atom(125) == time_value(standin::makeTime(125).get()));
    EXPECT_FALSE(atom(std::nan("")) == std::nan(""));

    EXPECT_TRUE(atom(std::nan("")) == atom(std::nan("")));
    EXPECT_FALSE(atom(0) == atom(0.0));
    EXPECT_FALSE(atom(0.0) == atom(-0.0));
}

TEST(Atoms, KeepTheirOrderAsTheyGrowAndWhenCopied) {
    std::vector<int> expected;
    atoms list;
    for (int i = 0; i < 3 * static_cast<int>(atoms::inline_capacity); ++i) {
        list.push_back(i);
        expected.push_back(i);
        const atoms copy = list;
        EXPECT_EQ(range_copy_helper<int>(copy), expected);
    }
    list = {7};
    EXPECT_THAT(list, ElementsAre(7));
}

}  // namespace
}  // namespace lumo::quon
