// The replay file: every input event survives its text form exactly, a
// written header and its entries read back as they were, damaged files are
// refused naming the line, and the player hands events, time steps and dates
// back at their frames.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "InputSink.h"
#include "ReplayFile.h"
#include "ReplayPlayer.h"
#include "ReplayWriter.h"
#include "TextLines.h"
#include "support/TempDir.h"

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// Takes replays through their whole life: events to text and back, a session through the writer
// and the reader, and entries through the player into a sink that keeps what it hears. The writer
// works under a partial name and gives the recording its real name in finish, so tests read the
// final path only after that call. Refusals are checked by their message and, where a result was
// passed in, by that result staying unchanged. Line and byte limits are tested on the shared line
// reader as well as through whole files.
struct Collector : InputSink {
    void feed(const InputEvent& e) override { heard.push_back(e); }
    std::vector<InputEvent> heard;
};

// Leaves the entry's kind at its default, which the tests rely on being an input event; time steps
// and dates set the kind themselves.
ReplayEntry inputAt(long frame, const InputEvent& e)
{
    ReplayEntry entry;
    entry.frame = frame;
    entry.input = e;
    return entry;
}

} // namespace

TEST(ReplayFileTest, EveryEventComesBackExactlyFromItsText)
{
    // The first point needs enough digits: 1.0f / 3 printed as 0.333333 reads back as a different
    // float. The stick values are the two ends of a signed 16-bit range, -32768 and 32767.
    const std::pair<const char*, InputEvent> cases[] = {
        {"finger down at a point with no short decimal form", InputEvent::touch(Kind::Down, Vec2(245.522552f, 1.0f / 3))},
        {"finger moving off the screen's edge", InputEvent::touch(Kind::Move, Vec2(-0.0001f, 800.25f))},
        {"finger up", InputEvent::touch(Kind::Up, Vec2(480, 0))},
        {"key down", InputEvent::key(79, InputEvent::KeyPhase::Down)},
        {"key repeat", InputEvent::key(4, InputEvent::KeyPhase::Repeat)},
        {"key up", InputEvent::key(44, InputEvent::KeyPhase::Up)},
        {"stick at full left", InputEvent::padAxis(3, 0, -32768)},
        {"stick at full down", InputEvent::padAxis(3, 1, 32767)},
        {"pad button down", InputEvent::padButton(7, 6, true)},
        {"pad button up", InputEvent::padButton(7, 0, false)},
        {"pad unplugged", InputEvent::padRemoved(12)},
        {"to the background", InputEvent::background()},
        {"back again", InputEvent::foreground()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::string text = formatInputEvent(c.second);
        // Starts as an event that is in none of the cases, so a parser that returned true without
        // filling it in would fail the comparison.
        InputEvent back = InputEvent::touch(Kind::Up, Vec2(-1, -1));
        ASSERT_TRUE(parseInputEvent(text, back)) << text;
        EXPECT_TRUE(back == c.second) << text << " came back as " << formatInputEvent(back);
    }
}

TEST(ReplayFileTest, WordsThatAreNoEventAreRefused)
{
    // The refusals cover too few or too many words, text that is no number, numbers that are not
    // finite, a negative key, a key without its phase and an axis value of 40000, past 32767.
    const char* cases[] = {
        "", "jump 1 2", "down 1", "down 1 2 3", "down x 2", "down 1 nan", "move 1 inf", "key 79", "key -1 down",
        "key 79 pressed", "pad-axis 0 0 40000", "pad-axis 0 0", "pad-button 0 1 held", "pad-removed",
        "background now",
    };
    for (const char* words : cases) {
        SCOPED_TRACE(std::string("\"") + words + "\"");
        InputEvent e = InputEvent::background();
        EXPECT_FALSE(parseInputEvent(words, e));
        EXPECT_TRUE(e == InputEvent::background()) << "a refused line leaves the event alone";
    }
}

TEST(ReplayFileTest, AWrittenSessionReadsBackAsItWasWritten)
{
    testing_support::TempDir dir;
    ReplayFile header;
    header.build = "0123456789abcdef";
    // Larger than 2147483647, so a seed squeezed through a signed 32-bit integer on the way would
    // not come back.
    header.seed = 4000000000L;
    // The second option has no value and must still come back as an entry, and the third holds the
    // commas and @ signs of a spawn list.
    header.options = {{"--battle", "1"}, {"--skip-help", ""}, {"--spawn", "e2t3@120,f4@600"}};
    header.hasSave = true;
    header.save = "1000;0;1 x%\n\xc3\xa9"; // a damaged record with a space, a percent, a line break, UTF-8
    // Two entries share frame 3: equal frames are allowed, and their order in the file is the
    // order they must come back in.
    std::vector<ReplayEntry> entries = {inputAt(0, InputEvent::touch(Kind::Down, Vec2(240.125f, 254))),
                                        inputAt(3, InputEvent::key(44, InputEvent::KeyPhase::Down)),
                                        inputAt(3, InputEvent::background())};
    ReplayEntry step;
    step.frame = 5;
    step.what = ReplayEntry::What::FrameTime;
    step.seconds = 0.0171234f;
    entries.push_back(step);
    ReplayEntry date;
    date.frame = 9;
    date.what = ReplayEntry::What::Clock;
    // A leap day, valid because 2024 is a leap year. Months count from 1 here, unlike in std::tm.
    date.year = 2024, date.month = 2, date.day = 29;
    entries.push_back(date);

    std::string path = dir.file("session.txt");
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.create(path));
        writer.writeHeader(header);
        for (const ReplayEntry& e : entries) writer.write(e);
        // The frame given here is the one the reader returns as endFrame. It must come before the
        // read below, as the file has no final name until then.
        writer.finish(600);
    }
    ReplayFile read;
    std::string error;
    ASSERT_TRUE(readReplay(path, read, error)) << error;
    EXPECT_EQ(read.build, header.build);
    EXPECT_EQ(read.seed, header.seed);
    EXPECT_EQ(read.options, header.options);
    EXPECT_TRUE(read.hasSave);
    EXPECT_EQ(read.save, header.save);
    EXPECT_EQ(read.endFrame, 600);
    ASSERT_EQ(read.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        // Comparing the written lines covers the fields of whichever kind the entry is. The
        // seconds are then compared as floats with no tolerance, since a replay must repeat the
        // exact step.
        EXPECT_EQ(replayEntryLine(read.entries[i]), replayEntryLine(entries[i]));
        EXPECT_EQ(read.entries[i].seconds, entries[i].seconds);
    }
}

TEST(ReplayFileTest, DamagedFilesAreRefusedNamingTheLine)
{
    const std::string head = "wingstorm-replay 1\nbuild abc\nseed 1\nsave none\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"another program's file", "hello 1\n", ":1: not a Wingstorm replay"},
        {"a later format", "wingstorm-replay 2\nbuild abc\n", ":1: replay format 2"},
        {"no build", "wingstorm-replay 1\nseed 3\n", "no header with the build"},
        {"a broken event", head + "10 down 1\n", ":5: expected FRAME"},
        {"a negative frame", head + "-1 up 1 2\n", ":5: expected FRAME"},
        {"frames going back", head + "10 up 1 2\n9 up 1 2\n", ":6: the frames must not go back"},
        {"a time step past a second", head + "3 frame-time 2\n", ":5: expected FRAME"},
        {"a date that is no date", head + "3 clock 2024-13-01\n", ":5: expected FRAME"},
        {"lines after the end", head + "end 10\n11 up 1 2\n", ":6: nothing may follow the end line"},
        {"a broken escape in the save", "wingstorm-replay 1\nbuild abc\nsave 12%4\n", ":3: the save text"},
        {"an option without its dashes", "wingstorm-replay 1\nbuild abc\noption battle 1\n", ":3: expected option"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.write("bad.txt", c.text);
        ReplayFile read;
        // The header in head carries seed 1, so a reader that stored the header before finding the
        // bad line would turn 77 into 1.
        read.seed = 77;
        std::string error;
        EXPECT_FALSE(readReplay(path, read, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("--replay"), std::string::npos) << "the message names the option: " << error;
        EXPECT_EQ(read.seed, 77) << "a refused file leaves the result alone";
    }
}

TEST(ReplayFileTest, ThePlayerHandsEverythingBackAtItsFrame)
{
    ReplayFile file;
    file.entries = {inputAt(0, InputEvent::touch(Kind::Down, Vec2(1, 2))),
                    inputAt(0, InputEvent::touch(Kind::Move, Vec2(3, 4))),
                    inputAt(2, InputEvent::touch(Kind::Up, Vec2(3, 4)))};
    ReplayEntry step;
    step.frame = 2;
    step.what = ReplayEntry::What::FrameTime;
    step.seconds = 0.02f;
    file.entries.push_back(step);
    // Both dates stand on frame 5, as when the game asks for the date twice within a frame.
    for (int day : {23, 24}) {
        ReplayEntry date;
        date.frame = 5;
        date.what = ReplayEntry::What::Clock;
        date.year = 2024, date.month = 12, date.day = day;
        file.entries.push_back(date);
    }
    ReplayPlayer player(file, 0.01f);
    Collector sink;

    player.deliver(0, sink);
    EXPECT_EQ(sink.heard.size(), 2u) << "both events of frame 0, in order";
    EXPECT_EQ(player.frameSeconds(), 0.01f) << "the default step until one is recorded";
    player.deliver(1, sink);
    EXPECT_EQ(sink.heard.size(), 2u) << "nothing on frame 1";
    // Frames 2 and 3 were skipped, so delivery goes by entries at or before the given frame, not
    // by an exact match. The time step of frame 2 takes effect in the same call.
    player.deliver(4, sink); // frame 2's entries, delivered late, still come
    ASSERT_EQ(sink.heard.size(), 3u);
    EXPECT_TRUE(sink.heard[2] == InputEvent::touch(Kind::Up, Vec2(3, 4)));
    EXPECT_EQ(player.frameSeconds(), 0.02f);

    // Dates go in the order they were read; past the last, the last again.
    const int days[] = {23, 24, 24};
    // No delivery has reached frame 5, yet the first call gives the 23rd: dates follow the number
    // of calls, not the frame. The third call finds none left and repeats the 24th.
    for (int day : days) {
        std::tm date = player.nextClock();
        EXPECT_EQ(date.tm_year + 1900, 2024);
        EXPECT_EQ(date.tm_mon + 1, 12);
        EXPECT_EQ(date.tm_mday, day);
    }
}

TEST(ReplayFileTest, TheSaveLineTellsNoRecordFromEveryRecordText)
{
    struct Case {
        const char* name;
        bool hasSave;
        std::string text;
    };
    // The header says "save none" when there is no record, so a record with the text none has to
    // be written in another form. Percent signs need escaping too: "%6Eone" left as it is would be
    // decoded to none, as 6E is the letter n.
    const Case cases[] = {
        {"no record", false, ""},
        {"a record that is the word none", true, "none"},
        {"an empty record", true, ""},
        {"a record that looks like an escaped none", true, "%6Eone"},
        {"a longer word", true, "none;1"},
        {"capitals", true, "None"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile header;
        header.build = "abc";
        header.hasSave = c.hasSave;
        header.save = c.text;
        // Built from the header text alone, without a writer, so the save line is tested apart
        // from partial names and renaming.
        std::string path = dir.write("session.txt", replayHeaderText(header) + "end 1\n");
        ReplayFile read;
        std::string error;
        ASSERT_TRUE(readReplay(path, read, error)) << error;
        EXPECT_EQ(read.hasSave, c.hasSave);
        EXPECT_EQ(read.save, c.text);
    }
}

TEST(ReplayFileTest, FilesPastTheLimitsOrNoFilesAtAllAreRefused)
{
    testing_support::TempDir dir;
    const std::string head = "wingstorm-replay 1\nbuild abc\nseed 1\nsave none\n";
    std::string tooMany = head;
    // Each "0 background\n" is 13 bytes, so the text grows in one allocation. The loop below runs
    // to the limit inclusive, which gives exactly one event more than allowed.
    tooMany.reserve(head.size() + (ReplayFile::kMaxEvents + 1) * 13);
    for (std::size_t i = 0; i <= ReplayFile::kMaxEvents; ++i) tooMany += "0 background\n";
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    // /dev/zero never yields a line break or an end, so the reader must count bytes while it reads
    // a line; checking the length afterwards would never happen.
    const Case cases[] = {
        {"a folder", dir.path(), "is a folder"},
        {"a device without end", "/dev/zero", "longer than 65536 bytes"},
        {"a line past the limit", dir.write("long.txt", head + "0 down 1 " + std::string(70000, '2') + "\n"),
         "longer than 65536 bytes"},
        {"one event too many", dir.write("many.txt", tooMany), "more than 1000000 events"},
        {"nothing there", dir.file("none.txt"), "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile read;
        std::string error;
        EXPECT_FALSE(readReplay(c.path, read, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("--replay"), std::string::npos) << error;
    }
}

TEST(ReplayFileTest, TextLinesStopAtTheirByteLimit)
{
    testing_support::TempDir dir;
    std::string path = dir.write("lines.txt", "one\ntwo\r\nthree\nfour");
    // The lines take 4, 5 and 6 bytes with their line breaks, so the first two make 9 and the
    // third would make 15, past the 14 allowed.
    TextLines in(path, {14, 100});
    std::string line;
    ASSERT_TRUE(in.next(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(in.next(line));
    // The carriage return is dropped with the line break, so files with Windows line ends read the
    // same.
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(in.lastLineUnfinished());
    EXPECT_FALSE(in.next(line)) << "the third line passes 14 bytes";
    EXPECT_NE(in.error().find("larger than"), std::string::npos) << in.error();

    TextLines whole(path, {1000, 100});
    std::vector<std::string> lines;
    bool lastUnfinished = false;
    while (whole.next(line)) {
        lines.push_back(line);
        // Noted after each line that was read, since the call that ends the loop returns no line
        // to ask about.
        lastUnfinished = whole.lastLineUnfinished();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(lastUnfinished) << "the last line has no line break";
    // next returns false both at the end and on an error, so a caller must look at the error text
    // to tell them apart.
    EXPECT_TRUE(whole.error().empty()) << whole.error();
}

TEST(ReplayFileTest, ARecordingThatNeverFinishedIsRecognisablyIncomplete)
{
    testing_support::TempDir dir;
    std::string path = dir.file("session.txt");
    ReplayFile header;
    header.build = "abc";
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.create(path));
        writer.writeHeader(header);
        writer.write(inputAt(60, InputEvent::touch(Kind::Down, Vec2(240, 252))));
        writer.write(inputAt(61, InputEvent::touch(Kind::Move, Vec2(241, 253))));
        EXPECT_FALSE(writer.failed());
        // The run is killed here: no end line, no rename.
    }
    EXPECT_FALSE(std::ifstream(path).good()) << "the recording has not taken its name";
    std::string partial = ReplayWriter::partialName(path);
    std::ifstream in(partial);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find("61 move"), std::string::npos) << "every event up to the kill is kept";

    // A disk that filled cut the last line short: that half line is no event.
    std::string cut = dir.write("cut.txt", text.substr(0, text.size() - 6));
    ReplayFile read;
    std::string error;
    // The file lost its last six bytes, so frame 61 is left without its line break. The reader
    // still accepts the file, drops that line and keeps frame 60.
    ASSERT_TRUE(readReplay(cut, read, error)) << error;
    EXPECT_TRUE(read.cutLine);
    // -1 stands for a recording without an end line.
    EXPECT_EQ(read.endFrame, -1);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].frame, 60);

    ReplayFile whole;
    // Without an end line but with its last line complete, the file is unfinished yet not cut, so
    // both events count.
    ASSERT_TRUE(readReplay(partial, whole, error)) << error;
    EXPECT_FALSE(whole.cutLine);
    EXPECT_EQ(whole.entries.size(), 2u);
}

TEST(ReplayFileTest, AWriteThatFailsIsReportedAndTheRecordingIsNotFinished)
{
    ReplayWriter writer;
    ASSERT_TRUE(writer.create("/dev/full"));
    ReplayFile header;
    header.build = "abc";
    writer.writeHeader(header);
    // The header is far smaller than a usual stream buffer, so seeing the failure already here
    // means that the writer pushes its text out at once. The same habit keeps events through a
    // kill.
    EXPECT_TRUE(writer.failed());
    // Writing after a failure must be harmless and must keep the first reason, which is checked
    // below.
    writer.write(inputAt(1, InputEvent::background()));
    EXPECT_FALSE(writer.finish(10));
    EXPECT_NE(writer.error().find("/dev/full"), std::string::npos) << writer.error();
    EXPECT_NE(writer.error().find("No space left"), std::string::npos) << writer.error();

    testing_support::TempDir dir;
    ReplayWriter done;
    ASSERT_TRUE(done.create(dir.file("ok.txt")));
    done.writeHeader(header);
    EXPECT_TRUE(done.finish(10)) << done.error();
    EXPECT_TRUE(std::ifstream(dir.file("ok.txt")).good());
    EXPECT_FALSE(std::ifstream(ReplayWriter::partialName(dir.file("ok.txt"))).good()) << "renamed into place";
}
