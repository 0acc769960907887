/*
 * Builds widget trees from JSON layout files. widgetFromJsonFile() takes the parsed document from
 * a cache, builds the tree under "root" recursively, reads "animations" into key frame tracks and
 * registers both with LayoutAnimationManager. Faults inside a document are logged and the faulty
 * part is skipped or replaced by a default, so one bad entry doesn't lose the layout. The
 * LayoutReadContext passed along holds the subject named in those warnings; since it is shared,
 * code that goes into nested entries has to set it again afterwards.
 */
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LayoutAnimation.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Widget.h"
#include "ui/WidgetReaders.h"

namespace engine::ui {

using Json = nlohmann::ordered_json;

namespace {

// Another version is still read, with a warning.
constexpr int kFormatVersion = 1;

// Finds where a document stops being JSON, for a log line a person can act on.
struct ErrorLocator : nlohmann::json_sax<Json> {
    std::size_t position = 0;
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override
    {
        position = pos;
        message = e.what();
        return false;
    }
};

int lineOf(const std::string& text, std::size_t position)
{
    // Keeps the count inside the text if the error is reported past its end.
    position = std::min(position, text.size());
    // Lines count from 1: with two newlines before the position the result is 3.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

// --- widgets -----------------------------------------------------------------

std::string describeEntry(const Json& entry, const std::string& path, const std::string& type)
{
    std::string s = "widget " + path + " (" + type;
    if (entry.contains("tag") && entry["tag"].is_number_integer())
        s += ", tag " + std::to_string(entry["tag"].get<int>());
    if (entry.contains("name") && entry["name"].is_string()) s += ", \"" + entry["name"].get<std::string>() + "\"";
    return s + ")";
}

// Returns null only if the entry isn't an object or its type can't create a widget. A missing or
// unknown type gives a plain Widget instead, so the children below it still load.
Widget* buildWidget(const Json& entry, const std::string& path, LayoutReadContext& ctx)
{
    if (!entry.is_object()) {
        ctx.setSubject("widget " + path);
        ctx.warn("is not an object; skipped");
        return nullptr;
    }
    std::string typeName = entry.contains("type") && entry["type"].is_string() ? entry["type"].get<std::string>() : "";
    const WidgetType* type = findWidgetType(typeName);
    ctx.setSubject(describeEntry(entry, path, typeName.empty() ? "no type" : typeName));
    if (!type) {
        if (typeName.empty()) ctx.warn("\"type\" missing; loaded as a plain Widget");
        else ctx.warn("unknown type \"%s\"; loaded as a plain Widget", typeName.c_str());
        type = &plainWidgetType();
    }
    Widget* widget = type->create();
    if (!widget) return nullptr;
    // Kept to restore the context, because reading the entry's keys and children can change its
    // subject.
    std::string subject = ctx.subject();
    // The ordered JSON type keeps the file's order, so properties are applied in the order they
    // are written.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "type" || it.key() == "children") continue;
        ctx.setSubject(subject);
        if (!type->readKey(widget, it.key(), it.value(), ctx)) ctx.warn("unknown key \"%s\" ignored", it.key().c_str());
    }
    if (!entry.contains("children")) return widget;
    const Json& children = entry["children"];
    if (!children.is_array()) {
        ctx.setSubject(subject);
        ctx.warn("\"children\" must be a list; ignored");
        return widget;
    }
    // Children come after all of the parent's own keys, wherever "children" stands in the entry.
    // One that fails is left out and its siblings keep their index in the path, so warnings match
    // the file.
    for (std::size_t i = 0; i < children.size(); ++i) {
        Widget* child = buildWidget(children[i], path + ".children[" + std::to_string(i) + "]", ctx);
        if (child) type->adopt(widget, child);
    }
    return widget;
}

// --- animations --------------------------------------------------------------

struct TrackName {
    const char* key;
    TrackKind kind;
};
// Timeline keys that animate a property; readTimeline() warns about keys that are neither here nor
// "tag" or "name".
constexpr TrackName kTracks[] = {{"position", TrackKind::Position},
                                 {"scale", TrackKind::Scale},
                                 {"rotation", TrackKind::Rotation},
                                 {"opacity", TrackKind::Opacity},
                                 {"visible", TrackKind::Visible}};

// Checks the value's form for the track kind and stores it as up to two floats, the way
// Timeline::applyTo() reads them. On false k may be partly filled, so the caller drops it.
bool readKeyValue(TrackKind kind, const Json& v, Keyframe& k)
{
    switch (kind) {
    case TrackKind::Position:
        return v.is_array() && v.size() == 2 && readLayoutNumber(v[0], k.a) && readLayoutNumber(v[1], k.b);
    case TrackKind::Scale:
        // One number scales both axes: 1.5 is stored as 1.5 and 1.5. A pair is read like a
        // position.
        if (v.is_number()) {
            if (!readLayoutNumber(v, k.a)) return false;
            k.b = k.a;
            return true;
        }
        return readKeyValue(TrackKind::Position, v, k);
    case TrackKind::Rotation:
        return readLayoutNumber(v, k.a);
    case TrackKind::Opacity:
        // Values outside 0 to 255 are refused here and not clamped, so the mistake shows up in the
        // log.
        return readLayoutNumber(v, k.a) && k.a >= 0 && k.a <= 255;
    case TrackKind::Visible:
        if (!v.is_boolean()) return false;
        // Stored as 1 or 0, which applyTo() turns back by comparing with 0.
        k.a = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    return false;
}

// A bad time or value rejects the key frame, while a bad easing or unknown key only warns. Expects
// a fresh k, because an unread easing keeps the value it came with.
bool readKeyframe(TrackKind kind, const Json& entry, Keyframe& k, LayoutReadContext& ctx, const char* track,
                  std::size_t index)
{
    if (!entry.is_object() || !entry.contains("time") || !readLayoutNumber(entry["time"], k.time) || k.time < 0) {
        ctx.warn("\"%s\" key frame %zu needs a \"time\" of 0 or more seconds; skipped", track, index);
        return false;
    }
    if (!entry.contains("value") || !readKeyValue(kind, entry["value"], k)) {
        ctx.warn("\"%s\" key frame %zu has a missing or bad \"value\"; skipped", track, index);
        return false;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "time" || key == "value") continue;
        if (key != "easing") {
            ctx.warn("\"%s\" key frame %zu: unknown key \"%s\" ignored", track, index, key.c_str());
            continue;
        }
        // The type is tested first, since get() would throw on a value that isn't a string.
        if (!it->is_string() || !easingFromName(it->get<std::string>(), k.easing))
            ctx.warn("\"%s\" key frame %zu: unknown easing; linear used", track, index);
    }
    return true;
}

void readTrack(const TrackName& name, const Json& frames, Timeline& timeline, LayoutReadContext& ctx)
{
    if (!frames.is_array()) {
        ctx.warn("\"%s\" must be a list of key frames; ignored", name.key);
        return;
    }
    Track track;
    track.kind = name.kind;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Keyframe k;
        if (readKeyframe(name.kind, frames[i], k, ctx, name.key, i)) track.keys.push_back(k);
    }
    // Track::sample() searches by time and needs this order. The stable sort keeps keys of equal
    // time in file order, which allows a jump: after an earlier key, values 0 and 100 both at 1 s
    // lead up to 0 and continue from 100.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    // An empty track would make applyTo() set zeros, such as a scale of 0, so it is dropped.
    if (!track.keys.empty()) timeline.tracks.push_back(std::move(track));
}

bool readTimeline(const Json& entry, Timeline& timeline, LayoutReadContext& ctx)
{
    if (!entry.is_object()) {
        ctx.warn("is not an object; skipped");
        return false;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "tag") {
            if (it->is_number_integer()) timeline.tag = it->get<int>();
            else ctx.warn("\"tag\" must be an integer");
            continue;
        }
        if (key == "name") {
            if (it->is_string()) timeline.name = it->get<std::string>();
            else ctx.warn("\"name\" must be a string");
            continue;
        }
        const TrackName* track = nullptr;
        for (const TrackName& t : kTracks)
            if (key == t.key) track = &t;
        if (track) readTrack(*track, *it, timeline, ctx);
        else ctx.warn("unknown key \"%s\" ignored", key.c_str());
    }
    // Checked after the loop, because the tag or name may stand behind the tracks in the file.
    if (timeline.tag == -1 && timeline.name.empty()) {
        ctx.warn("names no widget (\"tag\" or \"name\"); skipped");
        return false;
    }
    return true;
}

// Needs only a name: an animation without usable timelines is still returned, so it can be found
// and played and ends at once.
std::shared_ptr<const LayoutAnimation> readAnimation(const Json& entry, std::size_t index, LayoutReadContext& ctx)
{
    // The index identifies the entry until its name has been read.
    ctx.setSubject("animation " + std::to_string(index));
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        ctx.warn("needs a \"name\"; skipped");
        return nullptr;
    }
    // Filled while still writable; callers get it as const, since running actions share it.
    auto animation = std::make_shared<LayoutAnimation>();
    animation->name = entry["name"].get<std::string>();
    std::string subject = "animation \"" + animation->name + "\"";
    ctx.setSubject(subject);
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key == "name") continue;
        if (key == "loop") {
            if (it->is_boolean()) animation->loop = it->get<bool>();
            else ctx.warn("\"loop\" must be true or false");
        } else if (key == "timelines" && it->is_array()) {
            for (std::size_t i = 0; i < it->size(); ++i) {
                ctx.setSubject(subject + ", timeline " + std::to_string(i));
                Timeline timeline;
                if (readTimeline((*it)[i], timeline, ctx)) animation->timelines.push_back(std::move(timeline));
            }
            // The timelines left their own subject behind; later keys belong to the animation
            // again.
            ctx.setSubject(subject);
        } else if (key == "timelines") {
            ctx.warn("\"timelines\" must be a list");
        } else {
            ctx.warn("unknown key \"%s\" ignored", key.c_str());
        }
    }
    return animation;
}

std::vector<std::shared_ptr<const LayoutAnimation>> readAnimations(const Json& list, LayoutReadContext& ctx)
{
    std::vector<std::shared_ptr<const LayoutAnimation>> out;
    if (!list.is_array()) {
        ctx.setSubject("");
        ctx.warn("\"animations\" must be a list; ignored");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto a = readAnimation(list[i], i, ctx)) out.push_back(std::move(a));
    return out;
}

} // namespace

struct LayoutReader::Documents {
    // Keyed by full path, so different names for the same file share one document.
    std::map<std::string, std::shared_ptr<const Json>> byPath;
    /// The parsed file, read on first use; null with a log line.
    std::shared_ptr<const Json> document(const std::string& path);
};

// Documents is complete only in this source file, so the constructor and destructor that create
// and delete it are defined here.
LayoutReader::LayoutReader() : documents_(std::make_unique<Documents>()) {}
LayoutReader::~LayoutReader() = default;

std::size_t LayoutReader::cachedFileCount() const { return documents_->byPath.size(); }

LayoutReader& LayoutReader::getInstance()
{
    static auto* instance = new LayoutReader();
    return *instance;
}

std::shared_ptr<const Json> LayoutReader::Documents::document(const std::string& path)
{
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    auto cached = byPath.find(full);
    // A cached file isn't read again, so changes on disk show only after purge(). Failures aren't
    // cached and are tried again on the next call.
    if (cached != byPath.end()) return cached->second;
    if (!files.isFileExist(path)) {
        log("layout \"%s\": file not found", path.c_str());
        return nullptr;
    }
    std::string text = files.readText(path);
    // Hand-written layouts may carry // and /* */ comments.
    auto doc = std::make_shared<Json>(Json::parse(text, nullptr, false, true));
    if (doc->is_discarded()) {
        ErrorLocator locator;
        // A second pass, made only for broken files, to learn where parsing stopped. It must allow
        // comments too, or it would stop at the first comment instead of the real error.
        Json::sax_parse(text, &locator, nlohmann::json::input_format_t::json, true, true);
        log("layout \"%s\": not valid JSON near line %d: %s", path.c_str(), lineOf(text, locator.position),
            locator.message.c_str());
        return nullptr;
    }
    byPath[full] = doc;
    return doc;
}

// Returns null if the file can't be read or parsed, has no "root", or the root can't be built.
// Other problems only give warnings.
Widget* LayoutReader::widgetFromJsonFile(const std::string& path)
{
    // Holding the shared pointer keeps the document alive through the load, even if the cache is
    // purged meanwhile.
    std::shared_ptr<const Json> doc = documents_->document(path);
    if (!doc) return nullptr;
    LayoutReadContext ctx(path);
    if (!doc->is_object() || !doc->contains("root")) {
        ctx.warn("no \"root\" widget; nothing loaded");
        return nullptr;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        if (key == "root" || key == "animations") continue;
        // The type test comes first, so a version that isn't an integer gets the warning below and
        // not an exception.
        if (key == "version" && it->is_number_integer() && it->get<int>() == kFormatVersion) continue;
        if (key == "version") ctx.warn("\"version\" should be %d; read as version %d", kFormatVersion, kFormatVersion);
        else ctx.warn("unknown key \"%s\" ignored", key.c_str());
    }
    Widget* root = buildWidget((*doc)["root"], "root", ctx);
    // Without a root there is nothing to animate, so the animations aren't read or registered.
    if (!root) return nullptr;
    std::vector<std::shared_ptr<const LayoutAnimation>> animations;
    if (doc->contains("animations")) animations = readAnimations((*doc)["animations"], ctx);
    // Registered under fileNameOf(path), so play() must be given that key and not the path. This
    // happens even without animations, and each load adds an entry of its own.
    LayoutAnimationManager::getInstance().addLayout(fileNameOf(path), root, std::move(animations));
    return root;
}

// Drops only the parsed documents; registered animations hold their own data and keep working.
void LayoutReader::purge() { documents_->byPath.clear(); }

} // namespace engine::ui
