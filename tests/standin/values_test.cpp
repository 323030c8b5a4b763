/*
 * Checks the values that host and plug-in exchange: symbols, atoms and dictionaries. Symbols must
 * stay unique across threads, and atoms and dictionaries must survive the way through text or
 * JSON. For dictionaries the number of shares is followed step by step, to show who owns what.
 */
#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cmath>
#include <thread>

#include "driver/dictionary_json.h"
#include "standin.h"

namespace standin {
namespace {

using namespace velm;
using nlohmann::json;

// Runs during static initialisation, so the symbol table must work before main begins.
symbol* const kMadeBeforeMain = gensym("early");

TEST(Symbols, AreOneForEachTextOnEveryThread) {
    EXPECT_EQ(gensym("early"), kMadeBeforeMain);

    std::array<std::vector<symbol*>, 4> found;
    {
        // Leaving the scope joins the threads, so the lists are complete before they are compared.
        std::vector<std::jthread> threads;
        for (auto& symbols : found) {
            threads.emplace_back([&symbols] {
                for (int i = 0; i < 10000; ++i) symbols.push_back(intern("name" + std::to_string(i)));
            });
        }
    }
    // Compares pointers, not text: four threads racing for one name must all get the same symbol.
    EXPECT_THAT(found, testing::Each(found[0]));
    EXPECT_STREQ(found[0].back()->name, "name9999");
}

TEST(Atoms, ReadAsOtherTypesWithoutFault) {
    // Fractions are cut towards zero, so -2.9 gives -2; what is no number gives 0.
    const std::pair<Atom, long> integers[] = {{-2.9, -2}, {std::nan(""), 0}, {"seven", 0}, {7, 7}};
    for (const auto& [atom, expected] : integers) EXPECT_EQ(atom_getlong(&atom), expected) << atom;

    const Atom huge(1e300);
    EXPECT_GT(atom_getlong(&huge), LONG_MAX / 2);
    EXPECT_EQ(atom_getsym(&huge), gensym(""));
    EXPECT_EQ(atom_getobj(&huge), nullptr);
}

TEST(Atoms, ComeBackFromTheirText) {
    // The last entry must be quoted in the text, or it would come back as two atoms.
    const Atoms atoms{3, 2.0, 0.1, -1e-30, "word", "two words"};
    long size = 0;
    char* text = nullptr;
    ASSERT_EQ(atom_gettext(std::ssize(atoms), atoms.data(), &size, &text, 0), status_ok);
    EXPECT_EQ(parseAtoms(text), atoms) << text;
    sysmem_freeptr(text);

    EXPECT_EQ(parseAtoms(R"("1" "" 1x )"), (Atoms{"1", "", "1x"}));
    // An atom that holds a pointer has no text form, so the conversion must report failure.
    const Atom object(&size);
    EXPECT_NE(atom_gettext(1, &object, &size, &text, 0), status_ok);
}

TEST(Dictionaries, OwnWhatIsNestedAndOutliveTheirMakerWhenRetained) {
    const Dictionary nested(dictionary_new());
    Dictionary outer(dictionary_new());
    // Appending takes over a share, so one is added first to let nested keep its own.
    dictionary_retain(nested.get());
    dictionary_appenddictionary(outer.get(), gensym("one"), nested.get());
    dictionary_retain(nested.get());
    const Atoms array{1.5, nested.get()};
    dictionary_appendatoms(outer.get(), gensym("many"), 2, array.data());
    registerDictionary("outer", outer.get());
    // One share is nested's own, and each of the two entries holds another.
    EXPECT_EQ(sharesOf(nested.get()), 3);

    // Replacing an entry gives up the share it held: 3 becomes 2.
    dictionary_appendfloat(outer.get(), gensym("one"), 1);
    EXPECT_EQ(sharesOf(nested.get()), 2);

    // This share keeps the dictionary alive after outer lets go. Its release ends the dictionary,
    // the share in "many" and the registration.
    dictionary* found = dictobj_findregistered_retain(gensym("outer"));
    outer.reset();
    EXPECT_EQ(dictionaryToJson(found), json::parse(R"({"one": 1.0, "many": [1.5, {}]})"));
    dictobj_release(found);
    EXPECT_EQ(sharesOf(nested.get()), 1);
    EXPECT_EQ(dictobj_findregistered_retain(gensym("outer")), nullptr);
}

TEST(Dictionaries, CarryJsonThereAndBack) {
    const json tree = json::parse(R"({"a": {"b": [1, 0.1, "c", {"d": []}]}, "e": -3, "f": null})");
    // Compared as text because json treats 1 and 1.0 as equal, which would hide a changed number
    // type.
    EXPECT_EQ(dictionaryToJson(dictionaryFromJson(tree).get()).dump(), tree.dump());

    json deep = json::object();
    // Starts at depth 1 and wraps up to exactly the limit, which is accepted; the one further
    // level below is refused.
    for (int depth = 1; depth < kMaxJsonDepth; ++depth) deep = {{"a", deep}};
    EXPECT_NO_THROW(dictionaryFromJson(deep));
    EXPECT_THROW(dictionaryFromJson({{"a", deep}}), std::runtime_error);
    EXPECT_THROW(dictionaryFromJson(json::array()), std::runtime_error);
}

}  // namespace
}  // namespace standin
