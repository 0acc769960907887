#pragma once
#include "shell/GameBaseView.h"

// The front-end screen: title page, score board, daily gift, plane selection
// and props.
class GameMenu : public GameBaseView {
public:
    /// A new menu screen listing the menu's atlases, autoreleased; null on failure.
    static GameMenu* create();
    bool init() override;

protected:
    /// Props are bought for one battle: a new menu starts with none taken.
    GameMenu();
};
