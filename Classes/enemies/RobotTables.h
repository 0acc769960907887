#pragma once
#include "engine/base/Geometry.h"

// Where the turrets of each kind of ship sit and how they pivot, and the
// boxes a shot must touch to hurt the ship. All of it is measured on the
// ship art in the ship's node space (origin bottom-left, y up), so a change
// to the art is a change here.
struct RobotTables {
    /// Size classes: 0 no turret, 1 middle, 2 left and right, 3 all three.
    static constexpr int kSizeClasses = 4;
    /// Kinds of ship in each size class.
    static constexpr int kKinds[kSizeClasses] = {9, 6, 5, 4};
    /// Kinds that use their size-class-0 hit boxes in every size class.
    static constexpr int kFirstSharedBoxKind = 6;

    /// True when the art and the tables have a ship of this size class and kind.
    static bool hasKind(int sizeType, int enemyType)
    {
        return sizeType >= 0 && sizeType < kSizeClasses && enemyType >= 0 && enemyType < kKinds[sizeType];
    }

    // Size class 1: the middle turret, by kind.
    static constexpr engine::Vec2 fort1Position[6] = {{43, 85}, {52, 100}, {43, 75},
                                                      {73, 58}, {72, 60},  {62, 117}};
    static constexpr engine::Vec2 fort1Anchor[6] = {{0.5f, 0.67f}, {0.5f, 0.75f},  {0.5f, 0.63f},
                                                    {0.5f, 0.69f}, {0.52f, 0.67f}, {0.45f, 0.69f}};

    // Size class 2: left and right turret places; both turrets pivot alike.
    static constexpr engine::Vec2 fort2Position[5][2] = {
        {{18, 124}, {153, 124}}, {{59, 101}, {157, 101}}, {{40, 30}, {180, 30}},
        {{52, 82}, {157, 82}},   {{52, 90}, {198, 90}},
    };
    static constexpr engine::Vec2 fort2Anchor[5] = {{0.56f, 0.8f}, {0.5f, 0.66f}, {0.5f, 0.66f},
                                                    {0.5f, 0.73f}, {0.5f, 0.65f}};

    // Size class 3: left, middle and right places; anchors of the outer pair, then the middle.
    static constexpr engine::Vec2 fort3Position[4][3] = {
        {{45, 157}, {142, 101}, {239, 157}},
        {{74, 134}, {200, 80}, {318, 134}},
        {{86, 99}, {204, 52}, {323, 99}},
        {{103, 110}, {205, 53}, {301, 110}},
    };
    static constexpr engine::Vec2 fort3Anchor[4][2] = {
        {{0.52f, 0.75f}, {0.52f, 0.75f}},
        {{0.5f, 0.68f}, {0.52f, 0.63f}},
        {{0.5f, 0.68f}, {0.5f, 0.62f}},
        {{0.5f, 0.68f}, {0.52f, 0.65f}},
    };

    /// One hit box of one kind of ship; a ship's boxes are its rows in table order.
    struct HitBoxRow {
        int sizeType, enemyType;
        engine::Rect box;
    };
    /// Every hit box but the whole-frame box of the plain formation ship (class 0, kind 0).
    static const HitBoxRow hitBoxRows[];
    static const int hitBoxRowCount;
};
