/*
 * Tests the render command as a user meets it: each test runs the built program through the shell
 * in a fresh scratch folder and judges it by its exit code, its two output streams and the files
 * it leaves. run() collects the first three for any command line, and rendered() builds on it for
 * renders that must succeed without a word on the error stream. Sounds are compared with other
 * renders of the same test or with their own figures in the summary line. The later tests feed bad
 * or misleading input and pin down the messages.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "reference_renders.h"
#include "scratch_files.h"

namespace standin {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
namespace fs = std::filesystem;

/// Runs the built command in a folder of its own, which holds the reference renders' files.
class Render : public testing::Test {
protected:
    struct Result {
        int exitCode;
        std::string out, errors;
    };

    Render() {
        // These are links, and the tool writes through links, so no test may name one of them as
        // its output.
        fs::create_symlink(fixtures::renderPath("sound.wav"), folder / "sound.wav");
        fs::create_symlink(fixtures::renderPath("controls.wav"), folder / "controls.wav");
        // It plays near full scale, past which the tool warns; a render that is to say nothing sets a lower
        // level.
        fs::create_symlink(fixtures::renderPath("overlap-sine.json"), folder / "preset.json");
        // This patch draws on no random numbers, so its renders can be compared.
        std::ofstream(folder / "steady.json") << R"({"__sps": {
            "Env1": {"pAttack": {"value": 1}, "pSustain": {"value": 1}, "pRelease": {"value": 20}},
            "Size": {"pGrainSize": {"value": 0.05}}}})";
    }

    // The prelude runs in the same shell, so a limit set there holds for the tool too. The
    // arguments come unquoted after the redirections, and the shell applies redirections from left
    // to right: a ">/dev/full" among the arguments therefore replaces the log file. The logs have
    // a folder of their own, so they don't disturb fileCount().
    Result run(const std::string& arguments, const std::string& prelude = "") const {
        const ScratchFolder logs;
        const std::string command = "cd '" + folder / "" + "'; " + prelude + "'" VELM_RENDER "' >" +
                                    logs / "out" + " 2>" + logs / "errors" + " " + arguments;
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), contentsOf(logs / "out"), contentsOf(logs / "errors")};
    }

    // Each call overwrites out.wav, so the samples are handed back in memory and two renders can
    // be compared.
    Sound rendered(const std::string& arguments) const {
        const Result result = run("out.wav " + arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_THAT(result.errors, IsEmpty());
        return readSound(folder / "out.wav");
    }

    double savedLevel() const {
        return nlohmann::json::parse(contentsOf(folder / "saved.json"))["__sps"]["Amp"]["pLevel"]["value"];
    }

    long fileCount() const { return std::distance(fs::directory_iterator(folder.path()), {}); }
    int formatOf(const std::string& name) const { return SndfileHandle(folder / name).format(); }

    ScratchFolder folder;
};

// Counts line ends, so a last line without one is missed.
long linesIn(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

TEST_F(Render, PlaysANoteIntoAStereoFileAndSumsItUpInOneLine) {
    const Result result =
        run("out.wav --preset preset.json --rate 44100 --seconds 0.5 --block 100 --set Amp/pLevel=-20");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(result.out, testing::MatchesRegex("out.wav: 0.500 s, peak .* times real time\n"));

    const Sound sound = readSound(folder / "out.wav");
    EXPECT_EQ(formatOf("out.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // Half a second at 44100 Hz is 22050 frames, which is 220.5 blocks of 100: the file must end
    // at the asked length and not at a full block.
    EXPECT_EQ(std::tuple(sound.frames(), sound.channels, sound.sampleRate), std::tuple(22050, 2, 44100));
    const auto [lowest, highest] = std::minmax_element(sound.samples.begin(), sound.samples.end());
    // The furthest sample from zero may be a negative one, so the lowest is negated before the two
    // are compared.
    const double peak = std::max(-*lowest, *highest);
    EXPECT_GT(peak, 0.01);
    // The parse starts right behind the word, skips the blanks and stops at the first character
    // that is no part of the number. The printed peak may be off by a thousandth, for rounding.
    EXPECT_NEAR(std::stod(result.out.substr(result.out.find("peak") + 4)), peak, peak / 1000);
}

TEST_F(Render, GivesTheSameForANoteAsForItsControls) {
    constexpr long kFrames = 20001;
    Sound controls{{}, 5};
    // Writes by hand the five control channels that the note options below stand for. At 48000 Hz,
    // a hold of 0.10021 s is 4810.08 frames, hence 4810, and 0.41669 s is 20001.12 frames, hence
    // 20001.
    for (long frame = 0; frame < kFrames; ++frame) {
        controls.samples.insert(controls.samples.end(),
                                {frame == 0 ? 1.F : 0.F, frame < 4810 ? 1.F : 0.F, -7, 0.5, 1});
    }
    writeSound(folder / "note.wav", controls);
    const std::string common = "--preset steady.json --sound sound.wav --probe ";

    const Sound expected = rendered(common + "--controls note.wav");
    // With the probe the file holds doubles and a third channel, where a plain render has floats
    // in stereo.
    EXPECT_EQ(formatOf("out.wav"), SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
    EXPECT_EQ(std::tuple(expected.frames(), expected.channels), std::tuple(kFrames, 3));
    // Neither the edition nor the block size may change the sound. With 17000 the note ends inside
    // the first block and the second is left with 3001 frames; with 1 each frame is a block.
    for (const char* variant : {"", "--edition daw", "--block 1", "--block 17000"}) {
        const Sound note =
            rendered(common + "--note -7 --velocity 0.5 --hold 0.10021 --seconds 0.41669 " + variant);
        EXPECT_THAT(note.samples, testing::Pointwise(testing::FloatNear(1e-5F), expected.samples)) << variant;
    }
}

TEST_F(Render, AppliesASetBeforeTheFirstBlockAtOrAfterItsTime) {
    const std::string common = "--preset steady.json --sound sound.wav --seconds 0.2 --block 0480 ";
    const Sound plain = rendered(common);
    // At 48000 Hz, 0.07 s is frame 3360, the start of block 7 (7 × 480), so the set applies there.
    // 0.0701 s is frame 3364.8, just past that start, and has to wait for block 8 at frame 3840.
    // The set for 0.15 s is given first, so the order on the command line must not matter.
    for (const auto& [time, frame] : {std::pair("0.07", 3360), std::pair("0.0701", 3840)}) {
        const Sound changed = rendered(common + "--set 0.15:Amp/pLevel=-3 --set " + time + ":Amp/pLevel=-30");
        const auto differing =
            std::mismatch(plain.samples.begin(), plain.samples.end(), changed.samples.begin());
        // Two samples make a frame, so the index of the first difference is halved.
        EXPECT_NEAR(static_cast<double>(differing.first - plain.samples.begin()) / 2, frame, 2) << time;
    }
}

TEST_F(Render, SavesAPresetThatReadsBackAndTheDisplay) {
    rendered(
        "--preset preset.json --sound sound.wav --seconds 0.1 --set Amp/pLevel=-20 --set "
        "0.05:Amp/pLevel=-17.123456789012345 "
        "--save-preset saved.json --save-display display.wav");
    // The preset is saved with the value of the later set, not the -20 from the start. The
    // equality is exact: a value written with fewer digits would fail.
    EXPECT_EQ(savedLevel(), -17.123456789012345);
    const Sound display = readSound(folder / "display.wav");
    EXPECT_EQ(std::tuple(display.frames(), display.channels), std::tuple(66, 1));
    // A display of the right size could still be all zeros, so one sample has to rise above them.
    EXPECT_THAT(display.samples, testing::Contains(testing::Gt(0)));

    rendered("--preset saved.json --sound sound.wav --seconds 0.1 --save-preset again.json --edition daw");
    // Read back under the other edition and saved again, the preset has to match byte for byte.
    EXPECT_EQ(contentsOf(folder / "again.json"), contentsOf(folder / "saved.json"));
}

TEST_F(Render, ListsTheParametersAfterPresetRateAndSets) {
    for (const std::string edition : {"standalone", "daw"}) {
        const Result result =
            run("--list --preset steady.json --sound sound.wav --set Env1/pAttack=9 "
                "--set Position/pFileSR=32000 --edition " +
                edition);
        // Both editions list the same number of parameters, one to a line, with nothing else on
        // the standard output.
        EXPECT_EQ(linesIn(result.out), 149);
        // The values come from a set and from the preset, and the two named pFileSR show that a
        // set reaches only the module it names.
        for (const char* line : {"Env1/pAttack=9\n", "Size/pGrainSize=0.05\n", "Grains/pFileSR=44100\n",
                                 "Position/pFileSR=32000\n"}) {
            EXPECT_THAT(result.out, HasSubstr(line));
        }
    }
}

TEST_F(Render, WarnsOfOutputThatIsSilentOrNotFinite) {
    writeSound(folder / "nan.wav", {std::vector<float>(1000, std::nanf(""))});
    // The first case has no preset and gets an explanation. The second must end right after
    // "silent", as the line end in the text demands.
    const std::pair<const char*, const char*> cases[] = {
        {"", "silent; the voice's start-up values are"},
        {"--preset steady.json --hold 0", "silent\n"},
        {"--preset steady.json --sound nan.wav", "not finite"},
    };
    for (const auto& [arguments, warning] : cases) {
        const Result result = run(std::string("out.wav --seconds 0.1 ") + arguments);
        // These are warnings: the render is still made and counts as a success.
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_THAT(result.errors, HasSubstr(warning));
    }
}

TEST_F(Render, SaysInItsLastLineWhenOneSideIsSilent) {
    const Sound stereo = readSound(folder / "sound.wav");
    Sound mono{{}, 1, stereo.sampleRate}, leftOnly = stereo, rightOnly = stereo;
    for (long frame = 0; frame < stereo.frames(); ++frame) {
        mono.samples.push_back(stereo.samples[2 * frame]);
        // Samples alternate between left and right, so the odd places are the right side and the
        // even ones the left. The mono sound above takes the left side.
        leftOnly.samples[2 * frame + 1] = rightOnly.samples[2 * frame] = 0;
    }
    writeSound(folder / "mono.wav", mono);
    writeSound(folder / "left.wav", leftOnly);
    writeSound(folder / "right.wav", rightOnly);
    const struct {
        const char* arguments;
        std::string silent;  // the side that the last line names, if any
        // The hint about Grains/pStereoOn helps only where a one-channel sound plays with stereo
        // on, so just that case expects it. With a hold of 0 both sides are silent, and then
        // neither is named.
        bool namesStereoOn;
    } cases[] = {
        {"--sound mono.wav --set Grains/pStereoOn=1", "right", true},
        {"--sound left.wav --set Grains/pStereoOn=1", "right", false},
        {"--sound right.wav --set Grains/pStereoOn=1", "left", false},
        {"--sound mono.wav --set Grains/pStereoOn=0", "", false},
        {"--sound sound.wav --set Grains/pStereoOn=1", "", false},
        {"--sound left.wav --set Grains/pStereoOn=1 --hold 0", "", false},
    };
    for (const auto& [arguments, silent, namesStereoOn] : cases) {
        SCOPED_TRACE(arguments);
        const Result result = run(std::string("out.wav --preset steady.json --seconds 0.1 ") + arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(linesIn(result.out), 1);
        if (silent.empty()) {
            EXPECT_THAT(result.out, testing::Not(HasSubstr("side silent")));
        } else {
            EXPECT_THAT(result.out, HasSubstr("dBFS), " + silent + " side silent"));
        }
        // Compares both ways: the hint must be there when expected and absent otherwise.
        EXPECT_EQ(result.out.find("Grains/pStereoOn 0") != std::string::npos, namesStereoOn);
    }
}

TEST_F(Render, NamesBadInputInOneLineAndLeavesTheOutputAsItWas) {
    std::ofstream(folder / "out.wav") << "precious";
    std::ofstream(folder / "broken.json") << "{\"a\":\n";
    std::ofstream(folder / "list.json") << "[1]";
    // Nested 200000 deep, which could exhaust the stack of a parser that calls itself for each
    // level. It has to end in a message like any other bad preset.
    std::ofstream(folder / "deep.json")
        << "{\"a\":" << std::string(200000, '[') << std::string(200000, ']') << '}';
    writeSound(folder / "empty.wav", {{}, 5});
    fs::create_directory(folder / "folder");
    // Opening a pipe for writing blocks until someone reads from it, so the tool has to refuse it
    // before that, or this test would hang.
    mkfifo((folder / "pipe").c_str(), 0600);
    // Counted once the inputs are all in place, so that a draft left behind by a failed render
    // shows up as one file too many.
    const long files = fileCount();

    const struct {
        const char* arguments;
        const char* named;
        // Used to limit the file size. The shell counts 100 blocks of 512 or 1024 bytes, at most
        // 102400 bytes, while one second of stereo floats at 48000 Hz takes 384000: the write
        // fails midway. /dev/full fails each write as a full disk would.
        const char* prelude = "";
    } cases[] = {
        {"out.wav --sound absent.wav", "absent.wav"},
        {"out.wav --sound broken.json", "broken.json"},
        {"out.wav --preset absent.json", "absent.json"},
        {"out.wav --preset broken.json", "broken.json"},
        {"out.wav --preset list.json", "list.json"},
        {"out.wav --preset deep.json", "deep.json"},
        {"out.wav --preset folder", "folder"},
        {"out.wav --set 9:Amp/pNothing=1", "Amp/pNothing"},
        {"out.wav --set SoundFile=1", "SoundFile"},
        {"out.wav --set value=1", "value"},
        {"out.wav --set Amp/pLevel", "--set"},
        {"out.wav --set Amp/pLevel=3dB", "--set"},
        {"out.wav --set Amp/pLevel=nan", "--set"},
        {"out.wav --set soon:Amp/pLevel=1", "--set"},
        {"out.wav --note C4", "--note"},
        {"out.wav --rate 0", "--rate"},
        {"out.wav --block -64", "--block"},
        {"out.wav --block 1.5", "--block"},
        {"out.wav --block 0x40", "--block"},
        {"out.wav --seconds 0", "--seconds"},
        {"out.wav --seconds 1e300", "--seconds"},
        {"out.wav --edition other", "--edition"},
        {"out.wav --unknown", "--unknown"},
        {"out.wav --controls sound.wav", "sound.wav"},
        {"out.wav --controls empty.wav", "empty.wav"},
        {"out.wav --save-preset absent/saved.json", "absent/saved.json"},
        {"out.wav --save-display ./out.wav", "./out.wav"},
        {"out.wav --seconds 0.01 --save-preset /dev/full", "/dev/full"},
        {"out.wav --seconds 1", "out.wav", "ulimit -f 100; "},
        {"--list >/dev/full", "--list"},
        {"folder", "folder"},
        {"pipe", "pipe"},
        {"", "OUT.wav"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments);
        const Result result = run(each.arguments, each.prelude);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.errors, HasSubstr(each.named));
        // Both streams together hold one line, so a failed run must not print its summary as well.
        EXPECT_EQ(linesIn(result.errors + result.out), 1) << result.errors;
        EXPECT_EQ(contentsOf(folder / "out.wav"), "precious");
        EXPECT_EQ(fileCount(), files);
    }
    // The refusal must also leave the pipe a pipe, not put a sound file in its place.
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

// The search goes on one character after each find, so overlapping finds count too: "aa" occurs
// twice in "aaa".
long occurrences(const std::string& text, const std::string& part) {
    long count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

/// Input that plays otherwise than the user may think, or not at all: the tool says so, in a line of its own.
TEST_F(Render, SaysWhatBecomesOfInputThatDoesNotPlayAsGiven) {
    std::ofstream(folder / "misspelt.json") << R"({"__presetid": "kivo", "pNotePB": {"value": 0}, "__sps": {
        "Grains": {"pDensty": {"value": 3}, "pStereoOn": {"value": 0}}, "Nobody": {"pLevel": {"value": 1}},
        "Amp": {"pLevel": {"value": [1, 2]}, "pKeyToAmp": {"value": "loud"}}}})";
    // 384000 Hz is twice the limit of 192000 Hz, so the sound plays at half its speed, an octave
    // or 12.0 semitones low.
    writeSound(folder / "high.wav", {std::vector<float>(4800, 0.5F), 1, 384000});
    writeSound(folder / "empty.wav", {});
    writeSound(folder / "cut.wav", {std::vector<float>(1000, 0.5F)});
    // Takes 1000 × 4 = 4000 bytes off the end, the size of 1000 float samples, so the header
    // outlives the sound it describes.
    fs::resize_file(folder / "cut.wav", fs::file_size(folder / "cut.wav") - 1000 * sizeof(float));
    // Ten values in five channels make two frames. The rows below use them twice: refused at the
    // default rate, and accepted without a message once --rate agrees with the file.
    writeSound(folder / "controls44.wav", {{1, 1, 0, 1, 1, 0, 1, 0, 1, 1}, 5, 44100});
    const Sound stereo = readSound(folder / "sound.wav");
    Sound mono{{}, 1, stereo.sampleRate}, loud = stereo;
    for (long frame = 0; frame < stereo.frames(); ++frame) mono.samples.push_back(stereo.samples[2 * frame]);
    writeSound(folder / "mono.wav", mono);
    // Four times the amplitude is about 12 dB more, which together with the raised level takes the
    // render past full scale.
    for (float& sample : loud.samples) sample *= 4;
    writeSound(folder / "loud.wav", loud);
    fs::create_directory(folder / "folder");

    const std::string steady = "out.wav --seconds 0.1 --preset steady.json ";
    // Two rows hold sets that come too late. 9 s lies beyond a render of one second. 0.0999 s is
    // frame 4795.2 of 4800, and no block starts between it and the end, so it could never be
    // applied.
    const struct {
        std::string arguments;
        int exitCode;
        std::vector<std::string> errors;  // each in a line of the standard error of its own
        std::string out = "";
        // Text that must not appear, such as a bare system message where the tool has a clearer
        // one of its own.
        std::string unsaid = "";
    } rows[] = {
        {"out.wav --seconds 0.1 --preset misspelt.json",
         0,
         {"misspelt.json: Grains/pDensty is ignored: it is no parameter of the voice",
          "misspelt.json: Nobody is ignored: it is no module of the voice",
          "misspelt.json: Amp/pLevel is ignored: it holds no number",
          "misspelt.json: Amp/pKeyToAmp is ignored", "output is silent"}},
        {steady + "--sound high.wav",
         0,
         {"high.wav is at 384000 Hz, above the voice's limit of 192000 Hz: it plays 12.0 semitones low"}},
        {steady + "--sound empty.wav", 0, {"empty.wav holds no sound: it has no frames", "output is silent"}},
        {steady + "--sound cut.wav",
         0,
         {"cut.wav holds no sound: it has no frames, or the file was cut short", "output is silent"}},
        {steady + "--sound loud.wav --set Amp/pLevel=6",
         0,
         {"out.wav goes past full scale, by 3.1 dB at its peak, and clips where it is played; Amp/pLevel "
          "lowers it"},
         "(3.1 dBFS)"},
        {"out.wav --velocity 2", 1, {"--velocity: must be from 0 to 1, not 2"}},
        {"out.wav --velocity -1", 1, {"--velocity: must be from 0 to 1, not -1"}},
        {"out.wav --preset steady.json --seconds 1 --set 9:Amp/pLevel=0",
         0,
         {"--set 9:Amp/pLevel=0 is never applied: the render is only 1.000 s long"}},
        {steady + "--set 0.0999:Amp/pLevel=0",
         0,
         {"--set 0.0999:Amp/pLevel=0 is never applied: it falls in the render's last block"}},
        {steady + "--controls controls44.wav",
         1,
         {"controls44.wav: it was recorded at 44100 Hz, and the render runs at 48000 Hz; give --rate 44100"}},
        {steady + "--controls controls44.wav --rate 44100", 0, {}},
        {"out.wav --sound folder", 1, {"folder: it is a folder, not a sound file"}},
        {"out.wav --sound absent.wav", 1, {"absent.wav: no such file"}, "", "System error"},
        // Root may open the file, but no draft can be made beside it.
        {"/proc/version --seconds 0.1",
         1,
         {"/proc/version: can't be written: "},
         "",
         "written: No such file"},
        {steady + "--sound mono.wav --set Grains/pStereoOn=1",
         0,
         {},
         ", right side silent (the sound has one channel: set Grains/pStereoOn 0 to hear it on both sides)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const Result result = run(row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode);
        // As many lines as expected messages, so an extra message fails the row even when the
        // expected ones are all there.
        EXPECT_EQ(linesIn(result.errors), std::ssize(row.errors)) << result.errors;
        // Exactly once each: a warning that is repeated would be as wrong as one that is missing.
        for (const std::string& said : row.errors) EXPECT_EQ(occurrences(result.errors, said), 1) << said;
        EXPECT_THAT(result.out, HasSubstr(row.out));
        // Skipped for rows that forbid nothing, since each text contains the empty one and the
        // check would then fail.
        if (!row.unsaid.empty()) {
            EXPECT_THAT(result.errors, testing::Not(HasSubstr(row.unsaid)));
        }
    }
}

TEST_F(Render, WritesThroughALinkAndKeepsThePermissions) {
    std::ofstream(folder / "real.wav") << "old";
    // Not what a newly made file usually gets, so a tool that put a fresh file in place without
    // copying the mode would be noticed.
    fs::permissions(folder / "real.wav", static_cast<fs::perms>(0640));
    // A relative target counts from the folder of the link, and the tool has to resolve it so.
    fs::create_symlink("real.wav", folder / "out.wav");
    EXPECT_EQ(rendered("--preset steady.json --seconds 0.1").frames(), 4800);
    // Replacing out.wav itself would turn the link into a plain file and leave the old content in
    // real.wav.
    EXPECT_TRUE(fs::is_symlink(folder / "out.wav"));
    EXPECT_EQ(fs::status(folder / "real.wav").permissions(), static_cast<fs::perms>(0640));
}

}  // namespace
}  // namespace standin
