#include "PilotSight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/scene/Node.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "shell/OnScreen.h"

using namespace engine;

namespace {

// A bullet's art has a soft rim: the part that hurts is this share of its size.
constexpr float kBulletCore = 0.3f;
// A ship's picture has wings and empty corners: its body is this share of it.
constexpr float kShipCore = 0.4f;
// Moves longer than this in a frame are taken for a new sprite at an old address.
constexpr float kLongestStep = 30;
// Headings (0 straight down, 180 straight up) within this of straight up fly
// away from the plane: the aimed shots both sides fire look alike, and the
// player's go up.
constexpr float kUpwardCone = 60;
// Digits a label may show and still be read as a whole number.
constexpr std::size_t kLongestNumber = 9;

bool flyingUp(const Node& node)
{
    float heading = std::fmod(std::fmod(node.getRotation(), 360.0f) + 360.0f, 360.0f);
    return std::fabs(heading - 180.0f) < kUpwardCone;
}

// A shot to dodge: an enemy's, or one of the kind both sides fire that flies down at the plane.
bool threatening(OnScreen kind, const Node& node)
{
    return kind == OnScreen::Shot || (kind == OnScreen::EitherShot && !flyingUp(node));
}

float coreRadius(const Node& node, const AffineTransform& toWorld, float share)
{
    Rect box = toWorld.apply(Rect(0, 0, node.getContentSize().width, node.getContentSize().height));
    return share * 0.5f * (box.size.width + box.size.height) * 0.5f;
}

Vec2 centreIn(const Node& node, const AffineTransform& toWorld)
{
    return toWorld.apply(Vec2(node.getContentSize().width * 0.5f, node.getContentSize().height * 0.5f));
}

bool byAddress(const std::pair<std::uintptr_t, Vec2>& a, const std::pair<std::uintptr_t, Vec2>& b)
{
    return a.first < b.first;
}

} // namespace

void PilotSight::look(Scene* scene)
{
    scene_ = scene;
    planeFound_ = planeShown_ = false;
    view_.clear();
    widgets_.clear();
    now_.clear();
    if (scene) visit(scene, AffineTransform::identity());
    std::sort(now_.begin(), now_.end(), byAddress);
    before_.swap(now_);
}

void PilotSight::visit(Node* node, const AffineTransform& parentToWorld)
{
    AffineTransform toWorld = node->nodeToParentTransform().concat(parentToWorld);
    OnScreen kind = whatIsOnScreen(node);
    if (kind == OnScreen::Plane) {
        planeFound_ = true;
        // A hidden plane (going down) is no plane to steer.
        planeShown_ = node->isVisible();
        if (planeShown_) view_.plane = centreIn(*node, toWorld);
        return; // its wing planes and shields are part of it
    }
    if (!node->isVisible()) return;
    if (auto* w = dynamic_cast<ui::Widget*>(node); w && w->getTag() != Node::kInvalidTag)
        widgets_.emplace_back(w->getTag(), w);
    if (seeUnit(kind, node, toWorld)) return;
    for (Node* child : node->getChildren()) visit(child, toWorld);
}

// Ships, bullets and pickups; true when the node was one (its children are its own look).
bool PilotSight::seeUnit(OnScreen kind, Node* node, const AffineTransform& toWorld)
{
    switch (kind) {
    case OnScreen::Ship:
        addThreat(view_.ships, node, centreIn(*node, toWorld), coreRadius(*node, toWorld, kShipCore));
        return true;
    case OnScreen::Coin: view_.coins.push_back(centreIn(*node, toWorld)); return true;
    case OnScreen::Item: view_.items.push_back(centreIn(*node, toWorld)); return true;
    case OnScreen::Shot:
    case OnScreen::EitherShot:
    case OnScreen::OwnShot:
        if (threatening(kind, *node))
            addThreat(view_.bullets, node, centreIn(*node, toWorld), coreRadius(*node, toWorld, kBulletCore));
        return true;
    case OnScreen::Plane:
    case OnScreen::Other: break;
    }
    return false;
}

void PilotSight::addThreat(std::vector<PilotThreat>& list, Node* node, Vec2 at, float radius)
{
    auto key = reinterpret_cast<std::uintptr_t>(node);
    PilotThreat t;
    t.at = at;
    t.radius = radius;
    auto was = std::lower_bound(before_.begin(), before_.end(), std::make_pair(key, Vec2()), byAddress);
    if (was != before_.end() && was->first == key && at.distance(was->second) < kLongestStep) t.velocity = at - was->second;
    list.push_back(t);
    now_.emplace_back(key, at);
}

ui::Widget* PilotSight::button(int tag) const
{
    for (const auto& entry : widgets_) {
        ui::Widget* w = entry.second;
        if (entry.first != tag || (!dynamic_cast<ui::Button*>(w) && !dynamic_cast<ui::CheckBox*>(w))) continue;
        if (ui::helper::frontWidgetAt(scene_, centreOf(*w)) == w) return w;
    }
    return nullptr;
}

ui::Widget* PilotSight::shown(int tag) const
{
    for (const auto& entry : widgets_)
        if (entry.first == tag) return entry.second;
    return nullptr;
}

int PilotSight::number(int tag) const
{
    for (const auto& entry : widgets_) {
        auto* label = dynamic_cast<ui::DigitLabel*>(entry.second);
        if (entry.first != tag || !label) continue;
        const std::string& text = label->getStringValue();
        if (text.empty() || text.size() > kLongestNumber || text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    }
    return -1;
}

int PilotSight::countShown(int first, int last) const
{
    int n = 0;
    for (const auto& entry : widgets_) n += entry.first >= first && entry.first <= last;
    return n;
}

ui::PageView* PilotSight::pageView(int tag) const
{
    for (const auto& entry : widgets_)
        if (entry.first == tag)
            if (auto* pages = dynamic_cast<ui::PageView*>(entry.second)) return pages;
    return nullptr;
}

bool PilotSight::onOpenField(Vec2 point) const
{
    return !scene_ || ui::helper::frontWidgetAt(scene_, point) == nullptr;
}

Vec2 PilotSight::centreOf(const ui::Widget& w)
{
    Rect r = w.getWorldRect();
    return Vec2(r.getMidX(), r.getMidY());
}
