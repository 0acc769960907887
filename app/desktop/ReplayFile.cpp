/*
 * Turns a recorded session into text and back. readReplay takes lines from TextLines, drops the
 * blank and comment ones and hands the rest to Reader, which fills a local ReplayFile; the
 * caller's copy changes only once the whole file has passed. Reader tracks how far the file has
 * got: the magic line comes first, header lines may follow until the first event, and the end line
 * closes it. replayHeaderText and replayEntryLine produce the line forms Reader accepts, with the
 * save record escaped into a single word so that it survives being read back.
 */
#include "ReplayFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "TextLines.h"

namespace {

const char* const kMagic = "wingstorm-replay";
// The save line's word for a session that started without a save record.
const char* const kNoSave = "none";
constexpr long kMaxFrame = 1000000000L;

// Takes the whole string or nothing: "12x" stops strtol at the x and is refused. The empty string
// needs its own test, as strtol reports no leftover text for it. errno is cleared first because
// strtol sets it on overflow but never resets it.
bool toLong(const std::string& s, long lo, long hi, long& out)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "2024-12-23": a calendar date as the game reads it (day 1..31 of month 1..12).
bool toDate(const std::string& s, ReplayEntry& e)
{
    char tail = 0;
    // The %c catches trailing text: "2024-12-23x" fills four fields instead of three and is
    // refused.
    if (std::sscanf(s.c_str(), "%d-%d-%d%c", &e.year, &e.month, &e.day, &tail) != 3) return false;
    return e.year >= 1900 && e.year <= 9999 && e.month >= 1 && e.month <= 12 && e.day >= 1 && e.day <= 31;
}

bool toSeconds(const std::string& s, float& out)
{
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // isfinite turns away "nan", which would pass both range tests because every comparison with
    // it is false.
    if (s.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = v;
    return true;
}

std::string restOf(const std::string& line, std::size_t from)
{
    std::size_t start = line.find_first_not_of(' ', from);
    return start == std::string::npos ? "" : line.substr(start);
}

// An event line: "FRAME frame-time S", "FRAME clock Y-M-D" or "FRAME <input event>".
bool readEntry(const std::string& line, ReplayEntry& e)
{
    // "130 down 240 254" splits into frame 130 and the words "down 240 254".
    std::size_t space = line.find(' ');
    if (space == std::string::npos || !toLong(line.substr(0, space), 0, kMaxFrame, e.frame)) return false;
    std::string words = restOf(line, space);
    std::istringstream in(words);
    std::string what, arg, extra;
    in >> what >> arg;
    // A third word makes this read succeed, so "clock 2024-12-23 x" is refused. A missing argument
    // leaves arg empty, which toSeconds and toDate both reject.
    bool oneArgument = !(in >> extra);
    if (what == "frame-time") {
        e.what = ReplayEntry::What::FrameTime;
        return oneArgument && toSeconds(arg, e.seconds);
    }
    if (what == "clock") {
        e.what = ReplayEntry::What::Clock;
        return oneArgument && toDate(arg, e);
    }
    e.what = ReplayEntry::What::Input;
    return parseInputEvent(words, e.input);
}

// Carries the state that one line leaves for the next. Once inEvents is set the header is closed:
// a later "seed 5" falls through to readEntry, which refuses it because "seed" is no frame number.
struct Reader {
    ReplayFile& out;
    bool sawMagic = false;
    bool inEvents = false;

    // One line; an empty string back means it was fine, otherwise what is wrong with it.
    std::string read(const std::string& line)
    {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (!sawMagic) {
            long format = 0;
            std::string v;
            in >> v;
            if (word != kMagic) return "not a Wingstorm replay (it must start with \"wingstorm-replay\")";
            if (!toLong(v, 1, kMaxFrame, format) || format != ReplayFile::kFormat)
                return "replay format " + v + " is not the format " + std::to_string(ReplayFile::kFormat) +
                       " this build reads";
            sawMagic = true;
            return "";
        }
        // endFrame doubles as the mark that the end line was seen, since it stays -1 until then.
        if (out.endFrame >= 0) return "nothing may follow the end line";
        if (word == "end") {
            std::string v;
            in >> v;
            if (!toLong(v, 0, kMaxFrame, out.endFrame)) return "expected end FRAMES";
            return "";
        }
        if (!inEvents && word == "build") return (in >> out.build) ? "" : "expected build NAME";
        if (!inEvents && word == "seed") {
            std::string v;
            in >> v;
            return toLong(v, 0, std::numeric_limits<long>::max(), out.seed) ? "" : "expected seed N";
        }
        if (!inEvents && word == "option") {
            std::string name;
            in >> name;
            if (name.compare(0, 2, "--") != 0) return "expected option --NAME [VALUE]";
            // The value is everything after the name, so it may contain spaces; an option without
            // one gets an empty string.
            out.options.emplace_back(name, restOf(line, line.find(name) + name.size()));
            return "";
        }
        if (!inEvents && word == "save") {
            std::string v;
            in >> v;
            // A save line with no word after it is an empty record, not a missing one: only the
            // bare word "none" clears hasSave.
            out.hasSave = v != kNoSave;
            if (out.hasSave && !unescapeSaveText(v, out.save)) return "the save text has a broken %XX escape";
            return "";
        }
        ReplayEntry e;
        if (!readEntry(line, e)) return "expected FRAME followed by an event";
        // Several entries may share a frame, so 5, 5, 7 passes while 5, 4 does not.
        if (!out.entries.empty() && e.frame < out.entries.back().frame) return "the frames must not go back";
        inEvents = true;
        out.entries.push_back(e);
        return "";
    }
};

std::string hex2(unsigned char c)
{
    // Room for the percent sign, two digits and the closing zero.
    char text[4];
    std::snprintf(text, sizeof text, "%%%02X", c);
    return text;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A record's text as the save line holds it: escaped, and never the word that
// means "no record" (a record that is that word has its first letter escaped).
std::string savedText(const std::string& text)
{
    std::string escaped = escapeSaveText(text);
    // A record that reads "none" becomes "%6Eone", which unescapeSaveText turns back into the same
    // text.
    return escaped == kNoSave ? hex2(static_cast<unsigned char>(escaped[0])) + escaped.substr(1) : escaped;
}

} // namespace

bool readReplay(const std::string& path, ReplayFile& out, std::string& error)
{
    TextLines in(path, {ReplayFile::kMaxBytes, ReplayFile::kMaxLine});
    if (!in.isOpen()) {
        error = "--replay: " + in.error();
        return false;
    }
    ReplayFile file;
    Reader reader{file};
    std::string line;
    while (in.next(line)) {
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // A recording cut short (a full disk, a kill) may end inside a line:
        // that half line is no event, and the end line is missing anyway.
        if (in.lastLineUnfinished() && reader.sawMagic && file.endFrame < 0 && line.compare(first, 3, "end") != 0) {
            // endFrame is still -1 here, so the recording is accepted with the entries read so
            // far.
            file.cutLine = true;
            break;
        }
        // Leading blanks are cut off because readEntry takes the text before the first space as
        // the frame number. The event count is tested after the line is stored, so exactly
        // kMaxEvents entries still pass.
        std::string wrong = reader.read(line.substr(first));
        if (wrong.empty() && file.entries.size() > ReplayFile::kMaxEvents)
            wrong = "more than " + std::to_string(ReplayFile::kMaxEvents) + " events";
        if (!wrong.empty()) {
            error = "--replay: " + path + ":" + std::to_string(in.lineNumber()) + ": " + wrong;
            return false;
        }
    }
    // The loop ends the same way at the end of the file and on a read error; only error() tells
    // them apart.
    if (!in.error().empty()) {
        error = "--replay: " + path + " " + in.error();
        return false;
    }
    // An empty file, or one with just the magic line, gets through the loop without complaint and
    // is caught here. A missing end line is no error.
    if (!reader.sawMagic || file.build.empty()) {
        error = "--replay: " + path + " is not a Wingstorm replay (no header with the build)";
        return false;
    }
    out = std::move(file);
    return true;
}

std::string replayHeaderText(const ReplayFile& f)
{
    std::string out = std::string(kMagic) + " " + std::to_string(ReplayFile::kFormat) + "\n";
    out += "build " + f.build + "\n";
    out += "seed " + std::to_string(f.seed) + "\n";
    for (const auto& option : f.options)
        out += "option " + option.first + (option.second.empty() ? "" : " " + option.second) + "\n";
    out += "save " + (f.hasSave ? savedText(f.save) : std::string(kNoSave)) + "\n";
    // readReplay skips these lines because they start with '#'; they are there for people who open
    // the file.
    out += "# FRAME EVENT: down|move|up X Y, key SCANCODE down|up|repeat, pad-axis PAD AXIS VALUE,\n"
           "# pad-button PAD BUTTON down|up, pad-removed PAD, background, foreground,\n"
           "# frame-time SECONDS, clock YYYY-MM-DD\n";
    return out;
}

std::string replayEntryLine(const ReplayEntry& e)
{
    std::string out = std::to_string(e.frame) + " ";
    switch (e.what) {
    case ReplayEntry::What::Input: return out + formatInputEvent(e.input);
    case ReplayEntry::What::FrameTime: {
        char text[32];
        // Nine significant digits are enough to restore any float exactly, so a replay steps by
        // the very same time: 1/60 is written as 0.0166666675.
        std::snprintf(text, sizeof text, "frame-time %.9g", static_cast<double>(e.seconds));
        return out + text;
    }
    case ReplayEntry::What::Clock: {
        char text[32];
        std::snprintf(text, sizeof text, "clock %04d-%02d-%02d", e.year, e.month, e.day);
        return out + text;
    }
    }
    return out;
}

std::string escapeSaveText(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // The space is escaped too, because the reader takes the record as one word and would stop
        // there: "a b%" becomes "a%20b%25". The unsigned copy keeps bytes from 0x80 up from
        // comparing as negative.
        if (c <= ' ' || c >= 0x7f || c == '%') out += hex2(c);
        else out += ch;
    }
    return out;
}

bool unescapeSaveText(const std::string& text, std::string& out)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // Both digits must be there: "%4" at the end of the text is refused, "%41" is not.
        if (i + 2 >= text.size()) return false;
        int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        // "%41" gives 4 * 16 + 1 = 65, the letter A. The loop's own step then passes the last
        // digit.
        result += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    out = std::move(result);
    return true;
}
