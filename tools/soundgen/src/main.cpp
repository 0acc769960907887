// soundgen: synthesizes every sound effect and both music tracks of the game
// and writes them as WAV files into a resource folder.
//
//   soundgen --out DIR      writes DIR/sound/effect00.wav .. effect20.wav, music0.ogg, music1.ogg
//   soundgen --list         prints each file with what it is heard for
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "Effects.h"
#include "Music.h"
#include "Ogg.h"
#include "Wav.h"

namespace {

std::string effectName(int id)
{
    char name[32];
    std::snprintf(name, sizeof name, "sound/effect%02d.wav", id);
    return name;
}

std::string musicName(int track) { return "sound/music" + std::to_string(track) + ".ogg"; }

struct Track {
    int id;
    const char* what;
    soundgen::Sound (*make)();
};

const Track kTracks[] = {{0, "menu music", soundgen::menuMusic}, {1, "battle music", soundgen::battleMusic}};

bool write(const std::string& dir, const std::string& name, const soundgen::Sound& sound,
           bool (*writer)(const std::string&, const soundgen::Sound&))
{
    std::string path = dir + "/" + name;
    if (writer(path, sound)) return true;
    std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
    return false;
}

int usage()
{
    std::fprintf(stderr, "usage: soundgen --out DIR | --list\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--list" && argc == 2) {
        for (const soundgen::Effect& e : soundgen::effects()) std::printf("%s  %s\n", effectName(e.id).c_str(), e.what);
        for (const Track& t : kTracks) std::printf("%s  %s\n", musicName(t.id).c_str(), t.what);
        return 0;
    }
    if (mode != "--out" || argc != 3) return usage();
    std::string dir = argv[2];
    ::mkdir(dir.c_str(), 0755);
    ::mkdir((dir + "/sound").c_str(), 0755);
    bool ok = true;
    // Effects stay plain WAV, loaded whole; music is compressed and streamed.
    for (const soundgen::Effect& e : soundgen::effects()) ok = write(dir, effectName(e.id), e.make(), soundgen::writeWav) && ok;
    for (const Track& t : kTracks) ok = write(dir, musicName(t.id), t.make(), soundgen::writeOgg) && ok;
    return ok ? 0 : 1;
}
