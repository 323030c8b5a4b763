/*
 * Checks where an object's log streams send their text: to stdout or stderr and, line by line, to
 * the host's console with the object's box as sender. Text is collected until endl ends the line,
 * and each thread collects its own.
 */
#include <thread>

#include "binding_fixture.h"

namespace lumo::quon {
namespace {

using Logger = BindingTest;
using standin::ConsoleLine;
using testing::FieldsAre;

struct quiet : object<quiet> {};

TEST_F(Logger, SendsEachLineUnchangedToItsStreamAndToTheConsole) {
    const standin::Box box = make<quiet>();
    quiet& self = inside<quiet>(box);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    self.post_log << "100%s " << 3 << ' ' << symbol("x") << endl << "next" << endl;
    self.warning_log << "careful" << endl;
    self.error_log << atom(0.5) << endl;

    // Posts go to stdout, warnings and errors to stderr. Line ends are written there, while the
    // console gets each line without one.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%s 3 x\nnext\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "careful\n0.500000\n");
    EXPECT_THAT(standin::takeConsoleLines(),
                ElementsAre(FieldsAre(ConsoleLine::Post, "100%s 3 x", box.object()),
                            FieldsAre(ConsoleLine::Post, "next", box.object()),
                            FieldsAre(ConsoleLine::Warning, "careful", box.object()),
                            FieldsAre(ConsoleLine::Error, "0.500000", box.object())));
}

TEST_F(Logger, OutsideABoxUsesTheConsoleOnlyWhileTheApplicationRuns) {
    quiet loose;
    loose.error_log << "heard" << endl;
    // With nothing bound to velm, the logger leaves the console alone; the binding holds until the
    // test ends.
    const standin::ScopedBinding no_application("velm", nullptr);
    loose.error_log << "unheard" << endl;
    EXPECT_THAT(standin::takeConsoleLines(), ElementsAre(FieldsAre(ConsoleLine::Error, "heard", nullptr)));
}

TEST_F(Logger, KeepsTheLinesOfTwoThreadsApart) {
    quiet loose;
    loose.error_log << "first ";
    // Joined before the first line is ended, so "other" is complete first and must not pick up the
    // waiting text.
    std::thread([&] { loose.error_log << "other" << endl; }).join();
    loose.error_log << "line" << endl;
    EXPECT_THAT(console_errors(), ElementsAre("other", "first line"));
}

}  // namespace
}  // namespace lumo::quon
