/*
 * Checks the table that translates a pressed key or pad button into the default one of the control
 * it is bound to, so J bound to Slay reads as space. Single bindings are tried first, then the
 * refusals, then whole tables taken at once, and last the printed names. Every test builds its own
 * table and shares no state with the others, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "persistence/ControlBindings.h"

namespace {

using CB = ControlBindings;

// HID key usage codes.
constexpr int kA = 4, kD = 7, kJ = 13, kK = 14, kP = 19, kS = 22, kW = 26, kX = 27;
constexpr int kReturn = 40, kEscape = 41, kSpace = 44, kF11 = 68;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
// Controller buttons.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadStart = 6, kDpadUp = 11;

} // namespace

// J and pad Y play nothing by default and still come back unchanged: a code outside the table
// passes through instead of turning into "no key".
TEST(ControlBindings, TheGamesOwnKeysStandForThemselves)
{
    CB b;
    for (int key : {kUp, kDown, kLeft, kRight, kW, kA, kS, kD, kSpace, kP, kX, kReturn, kEscape, kF11, kJ})
        EXPECT_EQ(b.keyFor(key), key) << CB::keyName(key);
    for (int button : {kPadA, kPadB, kPadStart, kPadX, kPadY, kDpadUp}) EXPECT_EQ(b.padButtonFor(button), button);
}

TEST(ControlBindings, AReboundKeyStandsForTheDefaultAndTheOldKeyForNothing)
{
    // The expected default depends on the slot. Left's second slot stands for A, its own default,
    // not for the left arrow, while Slay's second slot has no default of its own and falls back to
    // space.
    struct Case {
        const char* what;
        CB::Control control;
        int slot, key, defaultKey;
    } cases[] = {
        {"slay on J", CB::Slay, 0, kJ, kSpace},
        {"second slay key K", CB::Slay, 1, kK, kSpace},
        {"up on J", CB::Up, 0, kJ, kUp},
        {"second left key J", CB::Left, 1, kJ, kA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CB b;
        // Read before the binding, which overwrites the slot.
        int old = b.key(c.control, c.slot);
        ASSERT_TRUE(b.bindKey(c.control, c.slot, c.key));
        EXPECT_EQ(b.keyFor(c.key), c.defaultKey);
        // A slot that was empty gives no key away, so there is nothing to check.
        if (old != CB::kNoKey) {
            EXPECT_EQ(b.keyFor(old), CB::kNoKey) << "the key given away plays nothing";
        }
    }
}

// A clash counts across all slots, even within one control, as the row with Up's second key shows.
// Return, escape and F11 are refused for whatever control asks. The last row is the first code
// past the valid range.
TEST(ControlBindings, ConflictsAndKeptKeysAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        CB::Control control;
        int slot, key;
        const char* reason;
    } cases[] = {
        {"up on S, which plays down", CB::Up, 0, kS, "already plays DOWN"},
        {"slay on P, which pauses", CB::Slay, 1, kP, "already plays PAUSE"},
        {"slay on X, which buys the super attack", CB::Slay, 0, kX, "already plays SUPER"},
        {"up's second key on its first", CB::Up, 1, kUp, "already plays UP"},
        {"return", CB::Slay, 0, kReturn, "kept"},
        {"escape", CB::Pause, 0, kEscape, "kept"},
        {"F11", CB::Down, 0, kF11, "kept"},
        {"no key", CB::Down, 0, CB::kNoKey, "no such key"},
        {"out of range", CB::Down, 0, CB::kLastKey + 1, "no such key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CB b;
        std::string why;
        EXPECT_FALSE(b.bindKey(c.control, c.slot, c.key, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(b, CB()) << "nothing changed";
    }
    CB b;
    // The clash check has to leave out the slot being set, or choosing the key already there would
    // be refused.
    EXPECT_TRUE(b.bindKey(CB::Up, 0, kUp)) << "a key bound again to its own slot is no conflict";
}

TEST(ControlBindings, PadButtonsRebindWithConflictsRefused)
{
    CB b;
    ASSERT_TRUE(b.bindPadButton(CB::PadSlay, kPadY));
    EXPECT_EQ(b.padButtonFor(kPadY), kPadA);
    EXPECT_EQ(b.padButtonFor(kPadA), CB::kNoButton);
    std::string why;
    EXPECT_FALSE(b.bindPadButton(CB::PadSlay, kPadB, &why));
    EXPECT_NE(why.find("already plays BACK"), std::string::npos) << why;
    EXPECT_FALSE(b.bindPadButton(CB::PadSlay, kPadX, &why));
    EXPECT_NE(why.find("already plays SUPER"), std::string::npos) << why;
    EXPECT_FALSE(b.bindPadButton(CB::PadPause, kDpadUp)) << "the d-pad steers";
    // Three refusals later the one accepted binding still stands.
    EXPECT_EQ(b.padButton(CB::PadSlay), kPadY);
    b.reset();
    EXPECT_EQ(b, CB());
}

TEST(ControlBindings, AWholeTableIsTakenOnlyWithoutClashes)
{
    // One row per control, with 0 for an empty slot, which may repeat without being a clash.
    // Binding these keys one at a time would fail at the first step, because the down arrow still
    // plays Down; assign judges the finished table instead.
    int swapped[CB::kControls][CB::kSlots] = {{kDown, kS}, {kUp, kW}, {kLeft, kA}, {kRight, kD}, {kSpace, 0}, {kP, 0}, {kX, 0}};
    int pads[CB::kPadControls] = {kPadA, kPadStart, kPadB, kPadX};
    CB b;
    ASSERT_TRUE(b.assign(swapped, pads)) << "up and down swapped clash with nothing once both are set";
    EXPECT_EQ(b.keyFor(kDown), kUp);
    // The up arrow sits in the first slot of both Up and Down, a clash within the new table
    // itself.
    int clash[CB::kControls][CB::kSlots] = {{kUp, kW}, {kUp, kS}, {kLeft, kA}, {kRight, kD}, {kSpace, 0}, {kP, 0}, {kX, 0}};
    EXPECT_FALSE(b.assign(clash, pads));
    // Down still reads as up, so the refusal kept the swapped table and did not fall back to the
    // defaults.
    EXPECT_EQ(b.keyFor(kDown), kUp) << "a refused table changes nothing";
}

TEST(ControlBindings, KeysAndButtonsHavePrintedNames)
{
    EXPECT_EQ(CB::keyName(kSpace), "SPACE");
    EXPECT_EQ(CB::keyName(kJ), "J");
    EXPECT_EQ(CB::keyName(kLeft), "LEFT");
    EXPECT_EQ(CB::keyName(CB::kNoKey), "-");
    // A code without a name of its own is printed as its number, so a label always has something
    // to show.
    EXPECT_EQ(CB::keyName(300), "KEY 300");
    EXPECT_EQ(CB::padButtonName(kPadStart), "START");
}
