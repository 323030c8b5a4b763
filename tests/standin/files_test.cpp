/*
 * Tests the C calls with which a plug-in finds, makes, dates and reads files, on a small tree in a
 * scratch folder that the host searches. The calls name a file by a folder id and a name within
 * that folder, so the tests keep turning paths into such pairs and back. Sounds are then read
 * through a "jsoundfile" object and copied through a "remote_resource", whose result is again such
 * a pair.
 */
#include <gmock/gmock.h>

#include "host_helpers.h"
#include "scratch_files.h"

namespace standin {
namespace {

using namespace velm;
using testing::ElementsAre;
namespace fs = std::filesystem;

class Files : public testing::Test {
protected:
    Files() {
        // Both files lie below the folder that is added as search path, one and two levels down,
        // so they are found only if the search descends.
        fs::create_directories(folder / "deep/er");
        writeSound(folder / "deep/er/tone.wav", {{0.1F, 0.2F, 0.3F, 0.4F}, 2, 22050});
        // Plain text will do, since these tests look the file up but never load it.
        std::ofstream(folder / "deep/thing~.so") << "no sound";
        host.addSearchPath(folder.path());
    }

    /// The absolute path of what is found, or the empty text.
    static std::string locate(const std::string& wanted, const std::vector<file_type>& types) {
        char name[max_path_size];
        strncpy_zero(name, wanted.c_str(), max_path_size);
        path_id path = 0;
        file_type type = 0;
        if (locatefile_extended(name, &path, &type, types.data(), static_cast<short>(types.size())) !=
            status_ok)
            return "";
        // The name is both input and output. The lookup has replaced the wanted name by the one it
        // found: "thing~" comes back as "thing~.so".
        path_toabsolutesystempath(path, name, name);
        return name;
    }

    Host host;
    ScratchFolder folder;
};

TEST_F(Files, AreFoundByNameAndType) {
    std::vector<file_type> externals(max_typelist_size);
    short count = 0;
    typelist_make(externals.data(), typelist_externals, &count);
    // The list was made with the largest size there can be. Only the filled part may stay, or
    // unused zeros would be passed on as types.
    externals.resize(count);

    EXPECT_EQ(locate("tone.wav", {four_characters("WAVE")}), folder / "deep/er/tone.wav");
    EXPECT_EQ(locate("tone.wav", externals), "");
    EXPECT_EQ(locate("thing~", externals), folder / "deep/thing~.so");
    EXPECT_EQ(locate(folder / "deep/er", {four_characters("fold")}), folder / "deep/er");
    EXPECT_EQ(locate("absent", {}), "");
    EXPECT_EQ(locate("", {}), "");
}

TEST_F(Files, AreMadeAndDatedThroughFolderIds) {
    char name[max_path_size];
    path_id parent = 0, made = 0, again = 0;
    ASSERT_EQ(path_frompathname((folder / "deep").c_str(), &parent, name), status_ok);
    ASSERT_EQ(path_createfolder(parent, "docs", &made), status_ok);
    EXPECT_TRUE(fs::is_directory(folder / "deep/docs"));
    EXPECT_EQ(path_getpath(parent, "docs", &again), status_ok);
    // Asking again gives the same id, so ids can be compared to tell whether two folders are one.
    EXPECT_EQ(again, made);
    EXPECT_NE(path_createfolder(0, "docs", &made), status_ok);

    // Set back an hour, so that the comparison below doesn't hang on how finely the file system
    // keeps time.
    fs::last_write_time(folder / "deep/thing~.so", fs::file_time_type::clock::now() - std::chrono::hours(1));
    file_date older = 0, newer = 0;
    EXPECT_EQ(path_getfilemoddate("thing~.so", parent, &older), status_ok);
    EXPECT_EQ(path_getmoddate(made, &newer), status_ok);
    EXPECT_LT(older, newer);
    EXPECT_NE(path_getfilemoddate("absent", parent, &older), status_ok);
}

TEST_F(Files, AreReadAsSounds) {
    char name[max_path_size];
    path_id path = 0;
    path_frompathname((folder / "deep/er/tone.wav").c_str(), &path, name);
    const Owned<> reader(new_object(gensym("nobox"), gensym("jsoundfile")));
    const auto ask = [&](const char* method, auto... values) {
        return call_method(reader.get(), gensym(method), values...);
    };

    ASSERT_EQ(ask("open", path, name), status_ok);
    // Four samples in two channels make two frames: the length counts frames.
    EXPECT_THAT((std::array{ask("getchannelcount"), ask("getlength"), ask("getsr")}),
                ElementsAre(2, 2, 22050));
    float samples[4] = {};
    // Starts at frame 1 and reads one frame of two channels. That skips 0.1 and 0.2, and the last
    // two places keep their zeros.
    EXPECT_EQ(ask("readfloats", samples, 1, 1, 2), status_ok);
    EXPECT_THAT(samples, ElementsAre(0.3F, 0.4F, 0, 0));
    // Frame 1 plus two frames would end at 3, past the file's two. The next call asks for one
    // channel where the file has two. Both are refused.
    EXPECT_NE(ask("readfloats", samples, 1, 2, 2), status_ok);
    EXPECT_NE(ask("readfloats", samples, 0, 2, 1), status_ok);

    EXPECT_NE(ask("open", path, "../thing~.so"), status_ok);
    // A failed open also lets go of the file that was open before.
    EXPECT_NE(ask("readfloats", samples, 0, 1, 2), status_ok);
}

TEST_F(Files, AreDownloadedUnderANameOfTheHostsOwn) {
    const Owned<> resource(new_object(gensym("nobox"), gensym("remote_resource")));
    std::vector<std::string> heard;
    // Needs a name of its own, because the client keeps a pointer to it.
    const Client::Listener listen = [&](const std::string& message) { heard.push_back(message); };
    const auto client = Client::attachedTo(resource.get(), listen);
    const auto download = [&](const std::string& file) {
        symbol* url = intern("file://" + folder / file);
        // Counted before the call, so that the wait ends with this download's message and not with
        // an earlier one.
        const size_t before = heard.size();
        call_method(resource.get(), gensym("download"), url);
        host.runUntil([&] { return heard.size() > before; });
        EXPECT_EQ(call_method<symbol*>(resource.get(), gensym("geturl")), url);
        return call_method<path_id>(resource.get(), gensym("vol"));
    };

    const path_id path = download("deep/er/tone.wav");
    char copy[max_path_size];
    ASSERT_EQ(
        path_toabsolutesystempath(path, call_method<symbol*>(resource.get(), gensym("filename"))->name, copy),
        status_ok);
    EXPECT_THAT(copy, testing::Not(testing::HasSubstr("tone")));
    EXPECT_EQ(contentsOf(copy), contentsOf(folder / "deep/er/tone.wav"));

    EXPECT_EQ(download("absent.wav"), -1);
    // The next download removes the copy of the one before, even when it fails itself.
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_THAT(heard, ElementsAre("complete", "error"));
}

}  // namespace
}  // namespace standin
