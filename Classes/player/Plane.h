#pragma once
#include <functional>
#include <memory>

class GameLayer;
class GameMenu;
class Robot;

namespace engine {
class Sprite;
} // namespace engine

// What makes one plane differ from another in battle: its art, its life, how
// it fires at each power level, its slay attack, and what it carries beside
// the hero (plane 2's wing planes and beams). The battle layer picks the plane
// once, when it sets up the hero, and asks it wherever planes differ; it never
// asks which plane it is. A plane works the battle only through the battle
// layer's public operations, so a new plane needs nothing of the battle's
// concerns: define it here (or anywhere, with `define`), give it art and a
// menu entry. The plane also draws its own preview on the menu's selection
// page, through the menu's public operations.
class Plane {
public:
    using Maker = std::function<std::unique_ptr<Plane>()>;

    virtual ~Plane() = default;

    /// The plane for a menu choice (0..2, or one added with `define`), or null if there is none.
    static std::unique_ptr<Plane> make(int index);
    /// Adds (or replaces) the plane chosen as `index`.
    static void define(int index, Maker maker);
    /// Forgets a plane added with `define`; the built-in ones come back.
    static void undefine(int index);

    /// The number in the plane's frame names, "p_%d_0_%d.png" and "p_%d_1_%d.png".
    virtual int artIndex() const = 0;
    /// Life before the armour and extra-life props.
    virtual float baseLife() const = 0;
    /// Called once the hero is made and armed: what the plane carries beside it.
    virtual void equip(GameLayer&) {}
    /// The fire schedule of plain flight, by power level.
    virtual void fire(GameLayer& battle, float dt) = 0;
    /// The weapon power rose to `level` (1..7).
    virtual void powerRaised(GameLayer&, int /*level*/) {}
    /// The slay attack begins (the bomb is out, the hero deformed).
    virtual void startSlay(GameLayer& battle) = 0;
    /// A frame of the slay attack's volleys.
    virtual void slayFire(GameLayer& battle, float dt) = 0;
    /// The slay attack is over (the hero is back in plain flight).
    virtual void endSlay(GameLayer&) {}
    /// The battle layer's `createAttach`: the wing planes beside the hero grow, tilt for the slay and
    /// settle after it (none by default).
    virtual void createAttach(GameLayer&, int /*index*/, int /*mode*/) {}
    /// The enemy step lets the plane's beams burn `enemy`; true when that destroyed it.
    virtual bool burn(GameLayer&, Robot* /*enemy*/) { return false; }

    // --- the selection page's preview (menu/GameMenuPreview) -----------------
    /// Adds what the preview plane carries (it is not yet in its frame).
    virtual void dressPreview(GameMenu&, engine::Sprite* /*preview*/) {}
    /// True when the preview fires at a target dummy.
    virtual bool previewHasTarget() const { return false; }
    /// A frame of the preview's fire, once the plane has arrived.
    virtual void previewFire(GameMenu&, float /*dt*/) {}
};
